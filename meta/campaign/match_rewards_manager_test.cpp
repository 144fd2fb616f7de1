/*
 * Checks the reward schedule, the amounts, the pictures and the shared instance of
 * MatchRewardsManager on a live component. The fixture creates one manager with a fixed picture
 * table, and each test that needs a schedule or a curve writes it straight into the public fields
 * before asking. The tables of cases mix 1-based level numbers and 0-based indices, so the field
 * or variable name tells which one a row uses.
 */
#include "meta/campaign/match_rewards_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/campaign/campaign_test_fixture.h"

namespace Tovarin {
namespace {

using UniqueMatchReward = MatchRewardsManager::UniqueMatchReward;
using enum UniqueMatchReward;

class MatchRewardsManagerTest : public ::testing::Test {
  protected:
    MatchRewardsManagerTest() {
        manager = engine::GameObject::Create("MatchRewardsManager")->AddComponent<MatchRewardsManager>();
        // Money is listed twice on purpose: the lookup has to return "Coins" and never reach
        // "MoreCoins".
        manager->rewardSprites = {{TroopsChest, "Chest"}, {Money, "Coins"},      {HeroChest, "Hero"},
                                  {Crystals, "Gems"},     {OnlineRating, "Cup"}, {Money, "MoreCoins"}};
    }
    ~MatchRewardsManagerTest() override { player.reset(); }

    // These two are declared ahead of the player, so they are constructed before it and destroyed
    // after it. The manager is created in the constructor body, when all three exist.
    army_test::ArmyTestTypes freshArmy;
    campaign_test::CampaignTestTypes freshCampaign;
    std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
    MatchRewardsManager* manager = nullptr;
};

TEST_F(MatchRewardsManagerTest, EveryFifthLevelNumberTakesItsEntryOfTheSchedule) {
    manager->matchRewardsList = {TroopsChest, Money, Crystals};
    // With three entries, number 40 asks for 40 / 20 + 1 = 3 and falls just past the end, while 45
    // asks for 45 / 20 = 2 and still gets the last one. Number 0 becomes index -1 and covers the
    // guard for negative levels.
    const std::vector<std::pair<int, UniqueMatchReward>> cases = {
        {5, TroopsChest}, {10, Money}, {15, TroopsChest}, {20, Crystals}, {25, Money}, {30, Crystals},
        {35, Money},      {40, None},  {45, Crystals},    {1, None},      {12, None},  {0, None},
    };
    for (const auto& [number, expected] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(manager->GetRewardType(number - 1), expected);
    }
}

TEST_F(MatchRewardsManagerTest, RewardOfALevelByItsKind) {
    struct Case {
        const char* name;
        std::vector<UniqueMatchReward> schedule;
        int levelIndex;
        float curveValue;
        bool given;
        UniqueMatchReward kind;
        int count;
        std::string icon;
    };
    // Index 9 is level number 10 and reads entry 1, so those schedules start with a None that must
    // not be picked. Indices 4 and 14 are numbers 5 and 15 and both read entry 0. The rating row
    // expects a reward that is present but has kind None, count 0 and the "Cup" picture.
    const std::vector<Case> cases = {
        {"money is capped", {None, Money}, 9, 20, true, Money, 15000, "Coins"},
        {"money is never negative", {None, Money}, 9, -3, true, Money, 0, "Coins"},
        {"money halves round to even, down", {None, Money}, 9, 2.5f, true, Money, 2000, "Coins"},
        {"money halves round to even, up", {None, Money}, 9, 3.5f, true, Money, 4000, "Coins"},
        {"crystals on level number 10", {None, Crystals}, 9, 0, true, Crystals, 100, "Gems"},
        {"troops chest", {TroopsChest}, 4, 0, true, TroopsChest, 1, "Chest"},
        {"hero chest", {HeroChest}, 14, 0, true, HeroChest, 1, "Hero"},
        {"rating pays nothing", {OnlineRating}, 4, 0, true, None, 0, "Cup"},
        {"none scheduled", {None}, 4, 0, false, None, 0, ""},
        {"past the schedule", {}, 4, 0, false, None, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->matchRewardsList = c.schedule;
        // The curve has the same value over the whole range, so the level index does not influence
        // the amount and curveValue alone decides it.
        manager->extraMoneyRewardPer10LevelsCurve = engine::AnimationCurve::Constant(0, 100, c.curveValue);

        std::optional<Reward> reward = manager->GetReward(c.levelIndex);

        // Presence is asserted first because the checks below dereference the optional; rows that
        // expect no reward stop at the continue.
        ASSERT_EQ(reward.has_value(), c.given);
        if (!reward) continue;
        EXPECT_EQ(reward->matchReward, c.kind);
        EXPECT_EQ(reward->count, c.count);
        EXPECT_EQ(reward->icon, c.icon);
        EXPECT_TRUE(reward->needWin);
    }
}

TEST_F(MatchRewardsManagerTest, SpriteOfAKindIsItsFirstEntry) {
    EXPECT_EQ(manager->GetRewardSprite(Money), "Coins");
    // Index 3 is the Crystals entry of the fixture's table. With it gone, a level can have a
    // reward kind and still have no picture.
    manager->rewardSprites.erase(manager->rewardSprites.begin() + 3);  // Crystals
    EXPECT_EQ(manager->GetRewardSprite(Crystals), "");
    manager->matchRewardsList = {Crystals, HeroChest};
    EXPECT_EQ(manager->GetRewardSprite(4), "");      // level number 5: crystals, no picture
    EXPECT_EQ(manager->GetRewardSprite(9), "Hero");  // level number 10
    EXPECT_EQ(manager->GetRewardSprite(10), "");     // no special reward
}

TEST_F(MatchRewardsManagerTest, InstanceIsTheManagerConstructedLast) {
    EXPECT_EQ(MatchRewardsManager::Instance(), manager);
    MatchRewardsManager* second =
        engine::GameObject::Create("SecondRewards")->AddComponent<MatchRewardsManager>();
    EXPECT_EQ(MatchRewardsManager::Instance(), second);
    // Only the second manager's object is destroyed, and a frame is stepped before the check.
    // Instance must then answer with the first manager, which is still alive, and not with the one
    // just removed.
    engine::Destroy(&second->gameObject());
    player->Step(0.25f);
    EXPECT_EQ(MatchRewardsManager::Instance(), manager);
}

}  // namespace
}  // namespace Tovarin
