/*
 * Exercises NewCardsWindow by calling its setup methods on a hand-built page and reading back what
 * they left there. WindowWorld builds that page inactive, fills the window's references and only
 * then wakes it, so a test can call the setup methods at once. RecordingCoins takes the place of
 * the coins view and turns its calls into strings, which makes kind, amount and order easy to
 * compare. A test closes the window by deactivating the page.
 */
#include "meta/cards/new_cards_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization/localization.h"
#include "engine/ui/rect_transform.h"
#include "meta/cards/cards_test_fixture.h"
#include "meta/editor/squad_card_ui_info.h"

namespace Tovarin::cards_test {
namespace {

// Records the coin flights: "soft 1000", "hard 500".
class RecordingCoins : public engine::Behaviour, public IReceiveCoinsView {
  public:
    void OnReceiveSoftCoins(int count, engine::Vector3) override {
        calls.push_back("soft " + std::to_string(count));
    }
    void OnReceiveHardCoins(int count, engine::Vector3) override {
        calls.push_back("hard " + std::to_string(count));
    }
    std::vector<std::string> calls;
};

// The card window on a page of its own, with the fixture's cards and wallet.
struct WindowWorld {
    WindowWorld() {
        // Inactive until set up: the window hooks its buttons when it wakes.
        page = engine::GameObject::Create("NewCardsPage");
        page->SetActive(false);
        engine::RectTransform::Ensure(*page);
        window = page->AddComponent<NewCardsWindow>();
        window->cardTitle = engine::GameObject::Create("Title", page)->AddComponent<engine::Text>();
        window->applyText = engine::GameObject::Create("Caption", page)->AddComponent<engine::Text>();
        // Both card containers start hidden, so a test that finds one active knows the window
        // opened it.
        single = engine::GameObject::Create("Single", page);
        single->SetActive(false);
        engine::GameObject* gridObject = engine::GameObject::Create("Grid", page);
        engine::RectTransform::Ensure(*gridObject);
        grid = gridObject->AddComponent<engine::GridLayoutGroup>();
        gridObject->SetActive(false);
        window->squadCardInfoContainer = single;
        window->squadsCardInfosContainer = grid;
        window->squadCardUIInfoTemplate = engine::Template("Card", [](engine::GameObject& card) {
            engine::RectTransform::Ensure(card);
            auto* info = card.AddComponent<SquadCardUIInfo>();
            info->rareFrame = engine::GameObject::Create("Frame", &card)->AddComponent<engine::Image>();
        });
        window->rewardObject = engine::GameObject::Create("Rewards", page);
        window->rewardsContainer = &window->rewardObject->transform();
        // The count text starts at size 30, and the scaling test relies on that number to see
        // whether SetupRewards changes it.
        window->rewardTemplate = engine::Template("Reward", [](engine::GameObject& tile) {
            tile.AddComponent<engine::Image>();
            engine::GameObject::Create("Count", &tile)->AddComponent<engine::Text>()->fontSize = 30;
        });
        // The recorder has no parent, so deactivating the page to close the window leaves it
        // active.
        window->receiveCoinsView = coins =
            engine::GameObject::Create("Coins")->AddComponent<RecordingCoins>();
        engine::GameObject* buttonObject = engine::GameObject::Create("Claim", page);
        buttonObject->AddComponent<engine::Button>();
        window->uIPanelButton = claim = buttonObject->AddComponent<UIPanelButton>();
        // All references are set by now. Waking the page earlier would let the window look for a
        // button that is not assigned yet.
        page->SetActive(true);
        world.game.Step();
    }

    Squad Archer(int level = 0) const { return Squad(world.game.archer, level); }

    CardsWorld world;
    engine::GameObject* page = nullptr;
    NewCardsWindow* window = nullptr;
    engine::GameObject* single = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    RecordingCoins* coins = nullptr;
    UIPanelButton* claim = nullptr;
};

// Expected titles come from the same localization lookup, so the tests hold whatever the wording
// or language.
std::string Translated(const char* key) {
    return engine::Localization::Instance().GetText(key);
}

TEST(NewCardsWindow, OneCardAloneThenTheSecondGrantGoesToTheGrid) {
    WindowWorld w;
    w.window->SetupGet({w.Archer()});
    EXPECT_EQ(w.window->squadsCount, 1);
    EXPECT_TRUE(w.single->activeSelf());
    EXPECT_FALSE(w.grid->gameObject().activeSelf());
    EXPECT_EQ(w.single->transform().childCount(), 1u);
    EXPECT_EQ(w.window->cardTitle->text(), Translated("CardWindow_YouHaveGot_Title_Name"));
    EXPECT_EQ(w.window->applyText->text(), Translated("Card_Claim_Button_Name"));

    // No close comes between the two grants, so this one adds to the first: the count goes from 1
    // to 2.
    w.window->SetupGet({w.Archer(1)});
    EXPECT_EQ(w.window->squadsCount, 2);
    EXPECT_FALSE(w.single->activeSelf());
    EXPECT_TRUE(w.grid->gameObject().activeSelf());
    // The grid holds just the new card while the window lists two: the first card is not moved
    // over from the single container.
    EXPECT_EQ(w.grid->transform().childCount(), 1u);
    EXPECT_FLOAT_EQ(w.grid->cellSize.x, 340.0f);
    EXPECT_FLOAT_EQ(w.grid->cellSize.y, 415.75f);
    EXPECT_EQ(w.window->squadCardUIInfos.size(), 2u);
}

TEST(NewCardsWindow, GridCellsShrinkUpToSixteenCards) {
    // The samples up to 16 lie on a straight line, 10 less in width and 12.125 less in height for
    // each card more. At 8 cards that is 340 - 6 * 10 = 280 and 415.75 - 6 * 12.125 = 343; at 16
    // it is 200 and 246, and 40 cards get the same as 16.
    const std::vector<std::pair<int, engine::Vector2>> cases = {
        {2, {340, 415.75f}}, {8, {280, 343}}, {16, {200, 246}}, {40, {200, 246}}};
    for (const auto& [count, size] : cases) {
        SCOPED_TRACE(count);
        EXPECT_FLOAT_EQ(NewCardsWindow::GridCellSize(count).x, size.x);
        EXPECT_FLOAT_EQ(NewCardsWindow::GridCellSize(count).y, size.y);
    }
}

// The empty entry (no-ads) counts in the scale but gets no tile.
TEST(NewCardsWindow, RewardTilesAreScaledByHowManyRewardsThereAre) {
    struct Case {
        RewardList rewards;
        size_t tiles;
        float scale;
    };
    const Reward coins{1000, "Icon_Coin", UniqueMatchReward::Money};
    const Reward gems{50, "Icon_Gem", UniqueMatchReward::Crystals};
    // The scale drops by 0.5 for each entry after the first and stops at 1: 2.0, 1.5, 1.0, 1.0 for
    // one to four entries. Coins lead each list because the loop checks the first tile for x1000
    // and the coin icon.
    const std::vector<Case> cases = {
        {{coins}, 1, 2.0f},
        {{coins, gems}, 2, 1.5f},
        {{coins, gems, coins}, 3, 1.0f},
        {{coins, std::nullopt}, 1, 1.5f},
        {{coins, gems, coins, gems}, 4, 1.0f},
    };
    WindowWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewards.size());
        w.window->SetupRewards(c.rewards, {}, "HomePage", nullptr);
        // Stops the test on a wrong count, since front() on an empty list is undefined. The cases
        // share one window, so the count also shows that each call replaces the earlier tiles.
        ASSERT_EQ(w.window->rewardObjects.size(), c.tiles);
        engine::GameObject* tile = w.window->rewardObjects.front().get();
        EXPECT_FLOAT_EQ(tile->transform().localScale().x, c.scale);
        auto* text = tile->GetComponentInChildren<engine::Text>(true);
        EXPECT_EQ(text->text(), "x1000");
        // This form leaves the text alone.
        EXPECT_EQ(text->fontSize, 30);
        EXPECT_EQ(tile->GetComponent<engine::Image>()->sprite, "Icon_Coin");
        EXPECT_EQ(w.claim->openPanelName, "HomePage");
        w.world.game.Step();
    }
}

TEST(NewCardsWindow, AQuickSecondTapRunsTheClaimCallbackOnce) {
    WindowWorld w;
    int claimed = 0;
    w.window->SetupRewards({}, {w.Archer()}, "HomePage", [&claimed] { ++claimed; });
    engine::Button* button = w.claim->gameObject().GetComponent<engine::Button>();
    // Both taps come without a frame between them, so the first has to block the second at once.
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(claimed, 1);
}

TEST(NewCardsWindow, ClosingFliesCoinsAndGemsAndEmptiesTheWindow) {
    WindowWorld w;
    const int coinsBefore = w.world.bag->SoftCoin.Value();
    const int gemsBefore = w.world.bag->HardCoin.Value();
    w.window->SetupRewards({Reward{1000, "Icon_Coin", UniqueMatchReward::Money}, std::nullopt,
                            Reward{500, "Icon_Gem", UniqueMatchReward::Crystals}},
                           {w.Archer(), w.Archer(1)}, "HomePage", [] {});
    w.window->ShowBuyAgain("600");
    w.page->SetActive(false);
    // The calls follow the reward list, and the empty entry between the two adds none.
    EXPECT_EQ(w.coins->calls, (std::vector<std::string>{"soft 1000", "hard 500"}));
    // The flights are display only: the wallet must hold the same amounts as before the rewards
    // were set up.
    EXPECT_EQ(w.world.bag->SoftCoin.Value(), coinsBefore);
    EXPECT_EQ(w.world.bag->HardCoin.Value(), gemsBefore);
    EXPECT_EQ(w.window->squadsCount, 0);
    EXPECT_TRUE(w.window->squadCardUIInfos.empty());
    EXPECT_FALSE(w.window->claimCallback);
    EXPECT_FALSE(w.single->activeSelf());
    EXPECT_FALSE(w.window->rewardObject->activeSelf());
    // The tiles stay until the next reward list.
    EXPECT_EQ(w.window->rewardObjects.size(), 2u);
}

TEST(NewCardsWindow, AFoundTypeShowsAloneWithTheFoundTitleAndTheGivenPage) {
    WindowWorld w;
    w.window->SetupFound(w.world.game.archer);
    w.window->SetTargetPage("HomePage");
    EXPECT_TRUE(w.single->activeSelf());
    ASSERT_EQ(w.window->squadCardUIInfos.size(), 1u);
    // A found type is shown as a type and not as an owned squad, so the card's squad stays without
    // one.
    EXPECT_EQ(w.window->squadCardUIInfos.front()->currentSquad.squadInfo, nullptr);
    EXPECT_EQ(w.window->cardTitle->text(), Translated("CardWindow_YouHaveFound_Title_Name"));
    EXPECT_EQ(w.window->applyText->text(), Translated("OK_Button_Name"));
    EXPECT_EQ(w.claim->openPanelName, "HomePage");
}

}  // namespace
}  // namespace Tovarin::cards_test
