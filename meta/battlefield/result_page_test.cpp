/*
 * Takes the result page through its showing: the outcome, the payment, the ads and the closing.
 * Some tests call GiveRewards or CallAds directly, while others raise Win on the war manager or
 * click the continue button and so depend on the page's subscriptions. The fake source, ads facade
 * and coins view record their calls as strings, which are compared as whole lists, so an extra
 * call or a wrong order fails as well. Tables of cases reuse one page and one wallet, which is why
 * balances, charges and recorded calls are set back inside the loops.
 */
#include "meta/battlefield/result_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "meta/battlefield/battlefield_test_fixture.h"
#include "shell/config/config_loader.h"

namespace Tovarin::battlefield_test {
namespace {

using Calls = std::vector<std::string>;

Reward Make(UniqueMatchReward kind, int count, bool needWin = false) {
    Reward reward;
    reward.matchReward = kind;
    reward.count = count;
    reward.needWin = needWin;
    return reward;
}

class ResultPageTest : public BattlefieldFixture {
  protected:
    ResultPageTest() {
        source = MakeSource("Campaign", ArmySetupSourceKind::Campaign);
        MakeBattleManager(source);
        MakeResultPage();
    }

    // The page opens, and the war reports the winner.
    void ShowAndWin(const CharactersGroupPtr& winner) {
        // Activation comes first, as OnEnable requests the video before any result is known. Win
        // is raised by hand, so no battle has to be fought.
        page->gameObject().SetActive(true);
        war->Win.Invoke(war, winner.get());
    }

    std::string MainSave() const {
        // A missing file gives a readable marker, which then appears in the failure message.
        return engine::File::ReadAllText(data.path + "/data/main.json").value_or("<none>");
    }

    FakeSource* source = nullptr;
};

TEST_F(ResultPageTest, MoneyIsPaidDoubleWhileChargesLast) {
    struct Case {
        int charges;
        int count;
        int paid;
        int chargesLeft;
    };
    // With 2 charges 100 pays 200 and leaves 1; with none it pays 100 and the count stays at 0
    // instead of going negative.
    for (const Case& c : {Case{2, 100, 200, 1}, Case{1, 100, 200, 0}, Case{0, 100, 100, 0}}) {
        SCOPED_TRACE(c.charges);
        BagAbility* wallet = ours.wallet;
        wallet->SoftCoin.SetValue(0);
        wallet->SetDoubleCoin(c.charges);
        page->victory = true;

        page->GiveRewards({Make(UniqueMatchReward::Money, c.count)});

        EXPECT_EQ(wallet->SoftCoin.Value(), c.paid);
        EXPECT_EQ(page->coinsReward, c.paid);
        EXPECT_EQ(wallet->DoubleCoin(), c.chargesLeft);
        // Written at once.
        EXPECT_NE(MainSave().find("\"softCoin\":" + std::to_string(c.paid)), std::string::npos) << MainSave();
    }
}

TEST_F(ResultPageTest, EachKindGoesToItsStockAndALossKeepsWhatNeedsAWin) {
    // The empty entry sits in the middle, so the rewards after it show that the loop carries on.
    // After a defeat Money and TroopsChest are held back, which leaves 5 crystals and 1 hero box.
    const RewardList rewards = {Make(UniqueMatchReward::Money, 100, true),
                                Make(UniqueMatchReward::Crystals, 5),
                                std::nullopt,
                                Make(UniqueMatchReward::TroopsChest, 2, true),
                                Make(UniqueMatchReward::HeroChest, 1),
                                Make(UniqueMatchReward::OnlineRating, 30),
                                Make(UniqueMatchReward::None, 9)};
    struct Case {
        bool win;
        int soft, hard, troopBoxes, heroBoxes;
    };
    for (const Case& c : {Case{true, 100, 5, 2, 1}, Case{false, 0, 5, 0, 1}}) {
        SCOPED_TRACE(c.win);
        BagAbility* wallet = ours.wallet;
        wallet->SoftCoin.SetValue(0);
        wallet->HardCoin.SetValue(0);
        wallet->SetSimpleBoxCount(0);
        wallet->SetHeroBoxCount(0);
        // GiveRewards is called without OnWin here, so the outcome is set by hand.
        page->victory = c.win;
        engine::CapturingLogSink sink;

        page->GiveRewards(rewards);

        EXPECT_EQ(wallet->SoftCoin.Value(), c.soft);
        EXPECT_EQ(wallet->HardCoin.Value(), c.hard);
        EXPECT_EQ(wallet->SimpleBoxCount(), c.troopBoxes);
        EXPECT_EQ(wallet->HeroBoxCount(), c.heroBoxes);
        // OnlineRating leaves only a log line; the wallet stocks checked above do not move for it.
        EXPECT_EQ(sink.Texts(engine::LogLevel::Info), (Calls{"Give Reward", "Online Rating"}));
        ASSERT_TRUE(page->savedReward);
        // The saved list keeps skipped and empty entries, so all 7 are still there even after the
        // defeat.
        EXPECT_EQ(page->savedReward->size(), rewards.size());
    }
}

TEST_F(ResultPageTest, HugeMoneyRewardSaturatesInsteadOfWrapping) {
    ours.wallet->SetDoubleCoin(1);
    page->victory = true;
    // The single charge doubles this to 4,000,000,000, beyond the range of int, so the payment
    // stops at the largest int.
    page->GiveRewards({Make(UniqueMatchReward::Money, 2'000'000'000)});
    EXPECT_EQ(page->coinsReward, 2'147'483'647);
    EXPECT_EQ(ours.wallet->SoftCoin.Value(), 2'147'483'647);
}

TEST_F(ResultPageTest, TheWinDecidesTitleButtonsAndTheTripleReward) {
    struct Case {
        ArmySetupSourceKind kind;
        bool playerWins;
        const char* title;
        const char* ribbon;
        bool triple;
    };
    // The triple-reward button needs both a win and the campaign: the second row fails on the
    // outcome, the third on the mode, the fourth on both.
    const Case cases[] = {
        {ArmySetupSourceKind::Campaign, true, "Victory", "WinRibbon", true},
        {ArmySetupSourceKind::Campaign, false, "Defeat", "LoseRibbon", false},
        {ArmySetupSourceKind::Arena, true, "Victory", "WinRibbon", false},
        {ArmySetupSourceKind::Missions, false, "Defeat", "LoseRibbon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(static_cast<int>(c.kind)));
        source->kind = c.kind;
        // Drops the entries of the previous case and of the source's activation, leaving just the
        // GetResult call to compare.
        source->calls.clear();
        ours.wallet->SetDoubleCoin(3);

        ShowAndWin(c.playerWins ? playerSide : enemySide);

        EXPECT_EQ(source->calls, (Calls{c.playerWins ? "GetResult win" : "GetResult loss"}));
        EXPECT_EQ(page->victory, c.playerWins);
        EXPECT_EQ(page->windowTitle->text(), c.title);
        EXPECT_EQ(page->windowTitleImage->sprite, c.ribbon);
        EXPECT_EQ(page->winEffect->activeSelf(), c.playerWins);
        EXPECT_EQ(page->winParticles->activeSelf(), c.playerWins);
        EXPECT_EQ(page->endBattleButton->isWin, c.playerWins);
        EXPECT_EQ(page->rewardButton->isWin, c.playerWins);
        EXPECT_EQ(page->rewardButton->gameObject().activeSelf(), c.triple);
        EXPECT_TRUE(page->doubleCoinsIcon->activeSelf());
        EXPECT_EQ(page->doubleCoinsLeftText->text(), "3");
        // Closing clears isAllreadyShown; otherwise the Win of the next case would be ignored.
        page->gameObject().SetActive(false);
    }
}

TEST_F(ResultPageTest, OnlyTheFirstWinOfAShowingIsHandled) {
    source->rewards = {Make(UniqueMatchReward::Money, 100)};

    ShowAndWin(playerSide);
    // The opposite winner makes a leak visible: handling it would add a "GetResult loss" and a
    // second payment.
    war->Win.Invoke(war, enemySide.get());

    // The calls are not cleared in this test, so the entry from the source's activation still
    // leads the list.
    EXPECT_EQ(source->calls, (Calls{"OnActivated", "GetResult win"}));
    EXPECT_EQ(ours.wallet->SoftCoin.Value(), 100);
    EXPECT_FALSE(page->doubleCoinsIcon->activeSelf());
    EXPECT_EQ(page->doubleCoinsLeftText->text(), "0");

    // Closing the page opens it for the next battle.
    page->gameObject().SetActive(false);
    ShowAndWin(enemySide);
    EXPECT_EQ(source->calls, (Calls{"OnActivated", "GetResult win", "GetResult loss"}));
    // The reward does not need a win, so the defeat pays another 100 on top of the first.
    EXPECT_EQ(ours.wallet->SoftCoin.Value(), 200);
}

TEST_F(ResultPageTest, AfterDisposalTheWarNoLongerReachesThePage) {
    page->gameObject().SetActive(true);
    Step();  // the page's lifecycle starts with its first frame
    engine::Destroy(&page->gameObject());
    Step();
    war->Win.Invoke(war, playerSide.get());
    // A handler left on the war would have added a GetResult entry here.
    EXPECT_EQ(source->calls, (Calls{"OnActivated"}));
}

TEST_F(ResultPageTest, ShowingAsksForTheFullScreenVideo) {
    engine::CapturingLogSink sink;
    page->gameObject().SetActive(true);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info), (Calls{"全屏"}));
    EXPECT_EQ(ads.calls, (Calls{"ShowFullReward ''"}));
}

TEST_F(ResultPageTest, ClosingClearsTheViewsAndFliesThePaidCoins) {
    // The chest and the empty entry never fly. The second Money reward needs a win, which tells a
    // victory from a defeat in the flights.
    const RewardList rewards = {Make(UniqueMatchReward::Money, 100), std::nullopt,
                                Make(UniqueMatchReward::TroopsChest, 1), Make(UniqueMatchReward::Crystals, 5),
                                Make(UniqueMatchReward::Money, 40, true)};
    struct Case {
        ArmySetupSourceKind kind;
        bool playerWins;
        Calls flights;
    };
    // A lost campaign battle drops only the "Soft 40"; a lost arena battle drops every flight.
    const Case cases[] = {
        {ArmySetupSourceKind::Campaign, true, {"Soft 100", "Hard 5", "Soft 40"}},
        // The held-back reward was not paid, so it does not fly.
        {ArmySetupSourceKind::Campaign, false, {"Soft 100", "Hard 5"}},
        {ArmySetupSourceKind::Arena, true, {"Soft 100", "Hard 5", "Soft 40"}},
        {ArmySetupSourceKind::Arena, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.playerWins ? " win" : " loss"));
        source->kind = c.kind;
        source->rewards = rewards;
        coinsView.calls.clear();
        ShowAndWin(c.playerWins ? playerSide : enemySide);
        engine::GameObject* view = engine::GameObject::Create("RewardView", page->rewardsContainer.get());
        // Added by hand to check that closing destroys the view and empties the list.
        page->rewardObjects.emplace_back(view);
        // A separate handle, since the page's own list is cleared; it turns empty once the object
        // is gone, which the Step after closing brings about.
        engine::Ref<engine::GameObject> viewHandle = view;

        page->gameObject().SetActive(false);
        Step();

        EXPECT_EQ(coinsView.calls, c.flights);
        EXPECT_FALSE(viewHandle);
        EXPECT_TRUE(page->rewardObjects.empty());
        EXPECT_FALSE(page->winParticles->activeSelf());
        EXPECT_FALSE(page->isAllreadyShown);
    }
}

TEST_F(ResultPageTest, InterstitialNeedsTheLevelAndNoLocker) {
    engine::GameObject* locker = engine::GameObject::Create("RateUsWindow");
    page->gameObject().SetActive(true);
    // Screens set their parts up again at every open: still one request per click.
    static_cast<IInitializableUI*>(page)->Initialize();
    struct Case {
        int level;
        bool locked;
        Calls requests;
        Calls log;
    };
    // Levels 7 and 6 sit on either side of the default limit. The last row has a sufficient level,
    // so only the locker can refuse it. Each refusal writes the locker log, with a count of 0 when
    // the level was the reason.
    const Case cases[] = {
        {7, false, {"TryShowInterstitial AfterButtle"}, {}},
        {12, false, {"TryShowInterstitial AfterButtle"}, {}},
        {6, false, {}, {"Ad lockers count: 0"}},
        {0, false, {}, {"Ad lockers count: 0"}},
        {7, true, {}, {"Ad lockers count: 1\nRateUsWindow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.locked ? " locked" : ""));
        ours.wallet->SetCurrentLevel(c.level);
        if (c.locked)
            controller->AddAdLocker(locker);
        else
            controller->RemoveAdLocker(locker);
        // Opening the page has already recorded the full-screen video request, which does not
        // belong to the click.
        ads.calls.clear();
        engine::CapturingLogSink sink;

        // The continue button's click asks.
        continueButton->Click();

        EXPECT_EQ(ads.calls, c.requests);
        EXPECT_EQ(sink.Texts(engine::LogLevel::Info), c.log);
    }
}

TEST_F(ResultPageTest, TheConfigTableMovesTheInterstitialLevel) {
    EXPECT_EQ(ResultPage::MinLevelToShow(), 7);
    // Up to here there was no loader, so the 7 above is the default. The Step lets the new loader
    // start.
    auto* loader = engine::GameObject::Create("ConfigLoader")->AddComponent<ConfigLoader>();
    Step();
    ASSERT_TRUE(ConfigLoader::ConfigLoaded());
    EXPECT_EQ(ResultPage::MinLevelToShow(), 7);  // loaded, but the table is empty
    AppConfigData row;
    row.MinLevelToShow = 3;
    loader->appConfig.configs = {row};
    EXPECT_EQ(ResultPage::MinLevelToShow(), 3);

    // Level 3 would fail the default of 7, so the request shows that CallAds used the row's value.
    ours.wallet->SetCurrentLevel(3);
    page->CallAds();
    EXPECT_EQ(ads.calls, (Calls{"TryShowInterstitial AfterButtle"}));
}

}  // namespace
}  // namespace Tovarin::battlefield_test
