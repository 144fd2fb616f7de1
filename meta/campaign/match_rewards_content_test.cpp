/*
 * Holds the game's own reward file and the loader's error texts in place. The first test applies
 * the real file to a live manager and asks it for rewards level by level. The others write damaged
 * files into a temporary folder, load them and compare the message. The damaged copies start from
 * the real file, so its shape matters to them as well.
 */
#include "meta/campaign/match_rewards_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "meta/campaign/campaign_test_fixture.h"

namespace Tovarin {
namespace {

using Json = nlohmann::json;
using UniqueMatchReward = MatchRewardsManager::UniqueMatchReward;

// Covers indexes 0 to 39, which include eight reward levels: numbers 5, 10 and so on up to 40.
constexpr int kCampaignLevels = 40;

TEST(MatchRewardsContentTest, TheGamesScheduleLoadsAndPaysEveryCampaignRewardLevel) {
    // These locals are destroyed in reverse order, so the player goes first and the two sets of
    // types outlast it.
    army_test::ArmyTestTypes freshArmy;
    campaign_test::CampaignTestTypes freshCampaign;
    engine::Player player;
    MatchRewardsManager* manager =
        engine::GameObject::Create("MatchRewardsManager")->AddComponent<MatchRewardsManager>();

    MatchRewardsContent::LoadDefault().ApplyTo(*manager);

    for (int level = 0; level < kCampaignLevels; ++level) {
        SCOPED_TRACE(level);
        // Levels are 0-based but counted from 1 here: index 4 is number 5, the first with a
        // reward.
        const bool rewardLevel = (level + 1) % 5 == 0;
        EXPECT_EQ(manager->GetRewardType(level) != UniqueMatchReward::None, rewardLevel);
        std::optional<Reward> reward = manager->GetReward(level);
        // GetReward must agree with GetRewardType: a value on reward levels and none elsewhere.
        ASSERT_EQ(reward.has_value(), rewardLevel);
        if (!reward) continue;
        EXPECT_FALSE(reward->icon.empty());
        EXPECT_GT(reward->count, 0);
        EXPECT_LE(reward->count, MatchRewardsManager::kMaxMoneyReward);
    }
}

class BrokenMatchRewardsTest : public ::testing::Test {
  protected:
    // The game's file with one change, written beside the test.
    std::filesystem::path WriteCopy(const std::function<void(Json&)>& change, const std::string& name) const {
        // If the file cannot be read, an empty object is used instead of opening an empty
        // optional.
        Json document = Json::parse(
            engine::File::ReadAllText(MatchRewardsContent::DefaultFile().string()).value_or("{}"));
        change(document);
        const std::filesystem::path file = folder / (name + ".json");
        engine::File::WriteAllText(file.string(), document.dump(2));
        return file;
    }

    engine::TempFolder temp{"tovarin-rewards"};
    // Bound from temp, so temp must stay declared above it: members are built in the order of
    // declaration.
    const std::filesystem::path& folder = temp.path();
};

TEST_F(BrokenMatchRewardsTest, ABrokenCopyFailsNamingTheFileAndTheField) {
    const std::string curve = "extraMoneyRewardPer10LevelsCurve";
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::string error;  // after "<file>: "
    };
    // Loading stops at the first fault, so each case makes only one. The changes index into the
    // real file, which therefore needs at least two pictures and two curve keys. The last case
    // leaves the right key in place and adds a misspelt one, which the check of the top-level keys
    // must catch.
    const std::vector<Case> cases = {
        {"unknown_reward", [](Json& d) { d["matchRewardsList"][1] = "Gold"; },
         "matchRewardsList[1]: unknown reward \"Gold\""},
        {"schedule_missing", [](Json& d) { d.erase("matchRewardsList"); }, "matchRewardsList: missing"},
        {"sprite_missing", [](Json& d) { d["rewardSprites"][0].erase("sprite"); },
         "rewardSprites[0].sprite: missing"},
        {"sprite_twice", [](Json& d) { d["rewardSprites"][1]["reward"] = d["rewardSprites"][0]["reward"]; },
         "rewardSprites[1].reward: second picture for one reward"},
        {"negative_money", [&](Json& d) { d[curve][0]["value"] = -1; },
         curve + "[0].value: must not be negative"},
        {"time_not_rising", [&](Json& d) { d[curve][1]["time"] = d[curve][0]["time"]; },
         curve + "[1].time: must be above the previous time"},
        {"no_keys", [&](Json& d) { d[curve] = Json::array(); }, curve + ": needs at least one key"},
        {"tangent_text", [&](Json& d) { d[curve][0]["inTangent"] = "flat"; },
         curve + "[0].inTangent: must be a number"},
        {"misspelt_field", [](Json& d) { d["rewardSprite"] = Json::array(); }, "rewardSprite: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = WriteCopy(c.change, c.name);
        try {
            MatchRewardsContent::LoadFile(file);
            // Reached only when loading did not throw. It records a failure and throws nothing, so
            // the handler below is not entered.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.error);
        }
    }
}

TEST_F(BrokenMatchRewardsTest, AFileThatIsNotJsonOrIsMissingFails) {
    const std::filesystem::path file = folder / "torn.json";
    engine::File::WriteAllText(file.string(), "{\"matchRewardsList\": [");
    EXPECT_THROW(
        {
            try {
                MatchRewardsContent::LoadFile(file);
            } catch (const engine::ContentError& e) {
                // Only the start is compared, because the text in the brackets depends on the
                // parser. The error is then thrown again for EXPECT_THROW to see.
                EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": not valid JSON (", 0), 0u)
                    << e.what();
                throw;
            }
        },
        engine::ContentError);
    // This file is never written, so reading it has to fail before any parsing.
    const std::filesystem::path missing = folder / "missing.json";
    try {
        MatchRewardsContent::LoadFile(missing);
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot be read");
    }
}

}  // namespace
}  // namespace Tovarin
