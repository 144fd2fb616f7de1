/*
 * Runs the content's level data through the real loader into a campaign world and checks the cells
 * that come out. The army registry is refilled from the content's own troop names first, so a
 * level naming any other troop logs an error, which the captured log reveals. Each level must hold
 * at least one squad, and together the levels must use all the troop names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/content_reader.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "meta/campaign/campaign_test_fixture.h"
#include "meta/campaign/levels_manager.h"
#include "shell/levels/levels_loader.h"

namespace Tovarin {
namespace {

using namespace campaign_test;

// Valid indices run from 0 to 39, so this count is itself the first missing index. The log text
// expected at the end of the test spells that number out, so the two change together.
constexpr int kCampaignLevels = 40;

// The troop type names of the game's content.
std::vector<std::string> ContentTroopNames() {
    const std::string path = (engine::ContentRoot() / "army" / "troops.json").string();
    // If the file can't be read, an empty object is parsed and at("troops") below throws, which
    // fails the test at its cause.
    const nlohmann::json troops = nlohmann::json::parse(engine::File::ReadAllText(path).value_or("{}"));
    std::vector<std::string> names;
    for (const nlohmann::json& troop : troops.at("troops"))
        names.push_back(troop.at("name").get<std::string>());
    return names;
}

// The levels that come with the game, through the level loader into the campaign, with the army knowing
// exactly the content's troop types.
TEST(CampaignLevelsTest, TheGamesLevelsLoadIntoTheCampaignWithOnlyKnownTroopTypes) {
    CampaignWorld world;
    engine::Resources::SetRoot("");
    const std::vector<std::string> names = ContentTroopNames();
    ASSERT_FALSE(names.empty());
    world.army->squadInfos.clear();
    for (const std::string& name : names) world.army->squadInfos.push_back(army_test::MakeType(name, {{4}}));
    ArmyManager* army = world.army;
    LevelLayout::SetKnownSquadTypes(
        [army](std::string_view name) { return army->GetSuqadInfoByName(name) != nullptr; });
    engine::CapturingLogSink sink;

    // Starting, the loader hands the current level over and the enemy field is laid out.
    engine::GameObject::Create("LevelsLoader")->AddComponent<LevelsLoader>();
    world.Step();
    ASSERT_TRUE(world.campaign->HasLoadedLevel(0));
    EXPECT_NE(CampaignWorld::Describe(world.theirs.field), CampaignWorld::Empty());

    std::set<std::string> seen;
    for (int index = 0; index < kCampaignLevels; ++index) {
        SCOPED_TRACE(index);
        const LevelsManager::Level* level = nullptr;
        ASSERT_TRUE(world.campaign->TryGetLevel(index, level));
        int placed = 0;
        for (const Squad& squad : level->squads) {
            if (!squad.squadInfo) continue;
            ++placed;
            EXPECT_GE(squad.level, 0);
            EXPECT_EQ(army->GetSuqadInfoByName(squad.squadInfo->name()), squad.squadInfo);
            seen.insert(squad.squadInfo->name());
        }
        EXPECT_GT(placed, 0);
    }
    // A duplicate name in the content would also break this equality, since the set holds each
    // name once.
    EXPECT_EQ(seen.size(), names.size());
    EXPECT_TRUE(sink.Texts(engine::LogLevel::Error).empty()) << sink.Texts(engine::LogLevel::Error).front();

    // Asking for a missing level logs an error itself, so this must come after the check for an
    // empty error log.
    const LevelsManager::Level* past = nullptr;
    EXPECT_FALSE(world.campaign->TryGetLevel(kCampaignLevels, past));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "Couldn't find level 40"));
}

}  // namespace
}  // namespace Tovarin
