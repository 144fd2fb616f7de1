/*
 * Tests the mine inside a running game: the claim and its limits, the rates, the chest's filling,
 * the miners' timing and route, and the camera's view. The fixture starts a game and waits for the
 * home page, so a test begins with the mine built. Tests about rewards fix the cloud clock and
 * write the time of the last claim to the settings store, then press the real buttons or call the
 * mine directly. Tests about miners advance the game by frames, or place a miner on its target by
 * hand.
 */
#include "scenes/main_mine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle/flow/game_state_controller.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/storage/settings_store.h"
#include "engine/text/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/campaign/levels_manager.h"
#include "meta/mine/miner_ability.h"
#include "meta/mine/passive_reward.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/collection_screens.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::Scenes {
namespace {

// A fixed instant of the cloud clock, so the tests choose how long ago the last claim was.
const engine::DateTime kNow = engine::DateTime(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);

// Rounds down to whole frames, so a wait can fall short by a part of a frame. Checks should keep
// some distance from the moment they look for.
int FramesFor(float seconds) {
    return static_cast<int>(seconds / MainGame::kFrame);
}

class MainMineTest : public ::testing::Test {
  protected:
    MainMineTest() { WaitFor(game, "HomePage"); }

    PassiveReward& Mine() {
        PassiveReward* mine = PassiveReward::Instance();
        EXPECT_NE(mine, nullptr);
        return *mine;
    }

    // The clock has its time and stands at kNow; the last claim was `ago` before it.
    void ClaimedAgo(engine::TimeSpan ago) {
        CloudTimeManager* clock = CloudTimeManager::Registered();
        ASSERT_NE(clock, nullptr);
        clock->IsLoaded = true;
        CloudTimeManager::Shared()->now = kNow;
        // Written in the mine's own key and format, as if it had stored the claim itself. A
        // negative span puts the claim in the future: -2 hours from noon stores 14:00.
        engine::SettingsStore::Current().SetString(PassiveReward::PASSIVE_REWARD,
                                                   (kNow - ago).ToString(PassiveReward::FMT));
    }

    // The raw text, so that a test can tell an untouched entry from one rewritten with a new time.
    std::string Stored() const {
        return engine::SettingsStore::Current().GetString(PassiveReward::PASSIVE_REWARD);
    }

    // What a player does: the home page's mine button, then the panel's claim button.
    void ClaimFromHomePage() {
        engine::Button* open = PageButton("HomePage", kMineButton);
        // A failed ASSERT leaves this helper, not the test that called it, so the test's later
        // checks still run and may fail as well.
        ASSERT_NE(open, nullptr);
        open->Click();
        engine::Button* claim = PageButton("HomePage", kClaimMineButton);
        ASSERT_NE(claim, nullptr);
        ASSERT_TRUE(claim->gameObject().activeInHierarchy()) << "the mine panel did not open";
        claim->Click();
    }

    // Entries can stay in the mine's list while their objects are inactive, so being out is judged
    // by the active flag. The result keeps the list's order, which lets a test take the front one
    // as the first miner.
    std::vector<engine::GameObject*> OutMiners() {
        std::vector<engine::GameObject*> out;
        for (const auto& miner : Mine().miners)
            if (miner && miner->activeSelf()) out.push_back(miner.get());
        return out;
    }

    MainGame game;
};

// The amounts are what the wallet should gain, not its balance. The paid flag says whether the
// claim should also move the stored time.
struct ClaimCase {
    const char* name;
    engine::TimeSpan ago;
    int soft;
    int hard;
    bool paid;
};

// Level 0 without coefficients mines 600 coins and 2 gems an hour, for at most 6 hours; less than a
// whole coin is nothing to claim and leaves the clock where it was.
TEST_F(MainMineTest, TheHomePageClaimPaysTheTimeSinceTheLastClaim) {
    // At 600 and 2 an hour, half an hour gives 300 and 1, and the six-hour cap gives 3600 and 12.
    // Five seconds come to 600 * 5 / 3600, about 0.83 of a coin, so nothing is paid.
    const ClaimCase cases[] = {
        {"half an hour", engine::TimeSpan::FromMinutes(30), 300, 1, true},
        {"ten hours, capped at six", engine::TimeSpan::FromHours(10), 3600, 12, true},
        {"five seconds", engine::TimeSpan::FromSeconds(5), 0, 0, false},
        {"a clock behind the claim", engine::TimeSpan::FromHours(-2), 0, 0, false},
    };
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(Mine().softCoinsInHour, 600);
    EXPECT_EQ(Mine().hardCoinsInHour, 2);
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimedAgo(c.ago);
        const std::string before = Stored();
        // The wallet carries over from case to case, so each case compares against the balance it
        // started with.
        const int soft = wallet->SoftCoin.Value();
        const int hard = wallet->HardCoin.Value();
        // Stays at -1 if the event does not fire, which a reward of 0 could not show.
        int seenSoft = -1;
        engine::Connection watch = Mine().onGetReward.Add([&] { seenSoft = Mine().softReward; });
        ClaimFromHomePage();
        // The listener refers to a variable of this pass of the loop, so it has to go before the
        // pass ends.
        watch.Disconnect();
        EXPECT_EQ(wallet->SoftCoin.Value() - soft, c.soft);
        EXPECT_EQ(wallet->HardCoin.Value() - hard, c.hard);
        if (c.paid) {
            EXPECT_EQ(seenSoft, c.soft) << "the claim's listeners read the claimed amount";
            EXPECT_EQ(Stored(), kNow.ToString("O"));
        } else {
            EXPECT_EQ(seenSoft, -1);
            EXPECT_EQ(Stored(), before);
        }
        // The panel shows the fresh, empty accrual.
        EXPECT_EQ(Mine().softRewardText->text(), "0");
        EXPECT_EQ(Mine().softRewardInHourText->text(), "600/H");
        EXPECT_EQ(Mine().hardRewardInHourText->text(), "2/H");
        EXPECT_FALSE(Mine().rewardAvailable);
        // Closed again so that the next case really tests that the mine button opens the panel.
        PageButton("HomePage", kCloseMineButton)->Click();
        game.Step();
    }
}

// With no stored claim, a clock that has not loaded must leave the key absent. Once it has loaded,
// the first check stores the current time, so the accrual starts from zero.
TEST_F(MainMineTest, TheFirstLookStartsTheClockWithNothingToClaim) {
    engine::SettingsStore::Current().DeleteKey(PassiveReward::PASSIVE_REWARD);
    CloudTimeManager* clock = CloudTimeManager::Registered();
    ASSERT_NE(clock, nullptr);
    clock->IsLoaded = false;
    Mine().CheckReward();
    EXPECT_FALSE(engine::SettingsStore::Current().HasKey(PassiveReward::PASSIVE_REWARD))
        << "a clock without its time must not date the mine";
    clock->IsLoaded = true;
    CloudTimeManager::Shared()->now = kNow;
    Mine().CheckReward();
    EXPECT_EQ(Stored(), kNow.ToString("O"));
    EXPECT_FALSE(Mine().rewardAvailable);
    EXPECT_EQ(Mine().softReward, 0);
}

TEST_F(MainMineTest, LaterLevelsRaiseTheRates) {
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    wallet->SetCurrentLevel(25);
    Mine().hardCoef = 3;
    Mine().softCoef = 10;
    // Comes after the level and the coefficients, because the rates read below must reflect them.
    // The expected values fit 2 + 2 * 3 = 8 gems and 600 + 25 * 10 = 850 coins.
    Mine().UpdateMiners();
    EXPECT_EQ(Mine().levelsMult, 2);
    EXPECT_EQ(Mine().hardCoinsInHour, 8);
    EXPECT_EQ(Mine().softCoinsInHour, 850);
    // One hour makes the payment equal to the hourly rate, so the claim is shown to use the raised
    // rate.
    ClaimedAgo(engine::TimeSpan::FromHours(1));
    const int hard = wallet->HardCoin.Value();
    ClaimFromHomePage();
    EXPECT_EQ(wallet->HardCoin.Value() - hard, 8);
}

// Three hours of the six that can accrue make 0.5, and as the pile's two end points are one unit
// apart, the coins rise by the same 0.5.
TEST_F(MainMineTest, TheChestFillsWithTheAccrual) {
    ClaimedAgo(engine::TimeSpan::FromHours(3));
    Mine().UpdateChest();
    EXPECT_FLOAT_EQ(Mine().percent, 0.5f);
    EXPECT_FLOAT_EQ(Mine().coins->position().y, Mine().min->position().y + 0.5f);
}

// The miners come out 0.5 s after a restart and then one every 1.25 s of game time: three at 600 an hour.
// A campaign win sends them all back and starts over.
TEST_F(MainMineTest, MinersComeOutOneByOneAndAWinRestartsThem) {
    Mine().UpdateMiners();
    // Checked halfway between two arrivals: 0.5, 1.75 and 3 s.
    const std::vector<std::pair<float, size_t>> checks = {
        {0.4f, 0}, {1.1f, 1}, {2.4f, 2}, {3.6f, 3}, {6.0f, 3}};
    float elapsed = 0;
    for (const auto& [at, count] : checks) {
        // Steps just the time since the previous check, for example 0.7 s between 0.4 and 1.1. The
        // last check, at 6 s, shows that no fourth miner follows.
        game.Step(FramesFor(at - elapsed));
        elapsed = at;
        EXPECT_EQ(OutMiners().size(), count) << "at " << at << " s";
    }
    const std::vector<engine::GameObject*> first = OutMiners();
    ASSERT_EQ(first.size(), 3u);
    // The first miner has been walking its waypoints all along.
    const MinerAbility* walker = first[0]->GetComponentInChildren<MinerAbility>(true);
    ASSERT_NE(walker, nullptr);
    EXPECT_GT(engine::Vector3::Distance(first[0]->transform().position(), Mine().mine->position()), 1.0f);
    // Above 0 means that the miner has already reached its first waypoint and been given the next.
    EXPECT_GT(walker->moveTarget, 0);

    LevelsManager* campaign = LevelsManager::Instance();
    ASSERT_NE(campaign, nullptr);
    // This is the callback BuildMine installed; without it the win below could not reach the mine.
    ASSERT_TRUE(campaign->updateMiners);
    campaign->CheckWin(true);
    game.Step();
    for (engine::GameObject* miner : first) EXPECT_FALSE(miner->activeSelf()) << "a miner left out";
    EXPECT_TRUE(OutMiners().empty());
    // Past the first arrival at 0.5 s but well before the second at 1.75 s, so exactly one miner
    // is out if the timing began anew.
    game.Step(FramesFor(0.6f));
    EXPECT_EQ(OutMiners().size(), 1u);
}

// A miner walks with gold to waypoints 0 to 2, runs empty to 3 and delivers, rests a second in the mine,
// and goes on from waypoint 1.
TEST_F(MainMineTest, AMinerGoesRoundTheWaypoints) {
    Mine().UpdateMiners();
    game.Step(FramesFor(0.6f));
    ASSERT_FALSE(OutMiners().empty());
    auto* miner = OutMiners().front()->GetComponentInChildren<MinerAbility>(true);
    ASSERT_NE(miner, nullptr);
    game.Step();
    // Replaces the walk: the unit is put on its current target and the ability acts once. The
    // route can then be checked without depending on the miner's speed.
    auto arrive = [&] {
        miner->Unit()->transform().set_position(miner->currentTarget);
        miner->PassiveAct();
    };
    EXPECT_EQ(miner->minerState, MinerAbility::MinerState::Full);
    // Each entry is the target and state expected after one arrival, starting from target 0 with
    // gold. The fourth arrival sends the miner into the mine and sets the target back to 0.
    const std::vector<std::pair<int, MinerAbility::MinerState>> steps = {
        {1, MinerAbility::MinerState::Full},
        {2, MinerAbility::MinerState::Full},
        {3, MinerAbility::MinerState::Empty},
        {0, MinerAbility::MinerState::Mine},
    };
    // The miner has already been walking for some frames, so it is put back to the start of its
    // route by hand.
    miner->moveTarget = 0;
    miner->SetState(MinerAbility::MinerState::Full);
    engine::Animator* chest = Mine().chestAnimator.get();
    ASSERT_NE(chest, nullptr);
    for (const auto& [target, state] : steps) {
        // Cleared before each arrival, so that a trigger left from an earlier step does not count.
        // It is expected on the one step that leaves the target at 3.
        chest->ResetTrigger("Add");
        arrive();
        EXPECT_EQ(miner->moveTarget, target);
        EXPECT_EQ(miner->minerState, state);
        EXPECT_EQ(chest->GetTrigger("Add"), target == 3) << "delivered at waypoint " << target;
    }
    engine::Renderer* model = miner->Unit()->gameObject().GetComponentInChildren<engine::Renderer>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->enabled()) << "a miner in the mine is hidden";
    // Resting: the second in the mine has to pass first.
    arrive();
    EXPECT_EQ(miner->minerState, MinerAbility::MinerState::Mine);
    // Ends the rest at once by removing the state's minimum time, instead of stepping the game for
    // a second. The next arrival then moves the miner on and shows its model again.
    miner->minStateDurration = 0;
    arrive();
    EXPECT_EQ(miner->moveTarget, 1);
    EXPECT_EQ(miner->minerState, MinerAbility::MinerState::Full);
    EXPECT_TRUE(model->enabled());
}

// Follows the camera's enabled flag through a full round: on at home, off on the collection page,
// on again after going back, and off once a campaign battle starts.
TEST_F(MainMineTest, TheMineViewIsRenderedOnlyOnTheHomePageInTheMenu) {
    engine::Camera* view = Mine().renderCamera.get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->enabled());
    // Another menu page does not show the mine.
    PageButton("HomePage", CollectionScreens::kCollectionButton)->Click();
    WaitFor(game, CollectionScreens::kPage);
    EXPECT_FALSE(view->enabled());
    PageButton(CollectionScreens::kPage, MainScreens::kBackButton)->Click();
    WaitFor(game, "HomePage");
    EXPECT_TRUE(view->enabled());
    ASSERT_TRUE(StartCampaignWar(game));
    EXPECT_FALSE(view->enabled());
}

// The view's texture takes the image's laid-out size; an image without a size yet gets none until it has
// one, instead of a texture of no pixels.
TEST_F(MainMineTest, TheMineViewTextureWaitsForItsImagesSize) {
    engine::RawImage* image = Mine().renderImage.get();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(Mine().renderTexture, nullptr);
    EXPECT_EQ(image->texture, PassiveReward::kViewTextureName);
    auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The width is rounded up, so a fractional layout size still gets a texture that covers it.
    EXPECT_EQ(Mine().renderTexture->width(), static_cast<int>(std::ceil(rect->rect().width)));
    EXPECT_EQ(Mine().renderTexture->depth(), PassiveReward::kViewDepthBits);

    const engine::Vector2 laidOut = rect->sizeDelta();
    rect->set_sizeDelta(engine::Vector2(0, 0));
    // Kept for comparing addresses: the same pointer afterwards means that the texture was not
    // replaced.
    const engine::RenderTexture* before = Mine().renderTexture.get();
    // Switching the mine off and on makes it go through its start again while the image has no
    // size, which is when an empty texture could be made.
    Mine().set_enabled(false);
    Mine().set_enabled(true);
    game.Step(2);
    EXPECT_EQ(Mine().renderTexture.get(), before) << "no texture is made for an image of no size";
    rect->set_sizeDelta(engine::Vector2(200.4f, 100));
    game.Step();
    ASSERT_NE(Mine().renderTexture, nullptr);
    // 200.4 rounds up to 201, while the height of 100 is already whole.
    EXPECT_EQ(Mine().renderTexture->width(), 201);
    EXPECT_EQ(Mine().renderTexture->height(), 100);
    EXPECT_TRUE(Mine().renderTexture->IsCreated());
    rect->set_sizeDelta(laidOut);
}

}  // namespace
}  // namespace Tovarin::Scenes
