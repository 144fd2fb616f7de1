/*
 * Runs the shipped level content through the real LevelsLoader, so a broken sheet fails here and
 * not in play. One pass loads the campaign levels in order and collects the troop names used, and
 * the totals are checked afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/storage/resources.h"
#include "shell/levels/levels_loader.h"
#include "shell/levels/levels_test_fixture.h"

namespace Tovarin {
namespace {

using namespace levels_test;

constexpr int kCampaignLevels = 40;

// The levels that come with the game, read from the repository's content.
class BuiltInLevelsTest : public LevelsTest {
  protected:
    BuiltInLevelsTest() { engine::Resources::SetRoot(""); }
};

TEST_F(BuiltInLevelsTest, EveryCampaignLevelParsesAndNamesOnlyContentTroopTypes) {
    LevelsLoader* loader = engine::GameObject::Create("LevelsLoader")->AddComponent<LevelsLoader>();
    engine::CapturingLogSink sink;
    std::set<std::string> seen;
    for (int index = 0; index < kCampaignLevels; ++index) {
        SCOPED_TRACE(LevelLayout::SheetName(index));
        LevelLayout level;
        ASSERT_TRUE(loader->TryGetLevel(index, level));
        EXPECT_GT(level.SquadCount(), 0);
        for (const LevelSquad& squad : level.squads) {
            if (squad.IsEmpty()) continue;
            EXPECT_TRUE(IsTroopTypeName(squad.name)) << squad.name;
            EXPECT_LE(squad.level, 4);
            seen.insert(squad.name);
        }
    }
    // Each collected name has passed IsTroopTypeName, so equal counts mean that the campaign uses
    // the full list of troop types.
    EXPECT_EQ(seen.size(), TroopTypeNames().size());
    LevelLayout past;
    EXPECT_FALSE(loader->TryGetLevel(kCampaignLevels, past));
    // GoogleTest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(sink.entries().empty()) << sink.Texts().front();

    std::optional<std::string> version = engine::Resources::LoadText(GoogleSheetLoader::kVersionResource);
    ASSERT_TRUE(version.has_value());
    EXPECT_FALSE(version->empty());
}

}  // namespace
}  // namespace Tovarin
