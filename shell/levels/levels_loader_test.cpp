/*
 * Tests how a level reaches the campaign: looked up in the cache, then in the built-in content,
 * and replaced by sheets that a downloader holds or announces later. The fixture puts a recording
 * campaign into the game; a test writes the files it wants, creates the loader, then calls it
 * directly or steps one frame so that it starts. What the campaign recorded shows which source won
 * and whether the battle stages were refreshed. Files and downloader must be in place before that
 * first step, because it is then that the loader picks the current level.
 */
#include "shell/levels/levels_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "shell/levels/levels_test_fixture.h"

namespace Tovarin {
namespace {

using engine::LogLevel;
using namespace levels_test;

// The three plain sheets differ in their first cell, so the squad name that reaches the campaign
// tells them apart: Swordsman here, Archer in kBuiltIn, Paladin in kDownloaded.
const std::string kCached = LevelSheet({{0, 0, "Swordsman-1"}});
const std::string kBuiltIn = LevelSheet({{0, 0, "Archer-2"}, {6, 6, "Hydra-3"}});
const std::string kDownloaded = LevelSheet({{0, 0, "Paladin-4"}});
// A write cut short: the header and two rows.
const std::string kTorn =
    kCached.substr(0, kCached.find('\n', kCached.find('\n', kCached.find('\n') + 1) + 1));
// In "../../x-y" the part after the dash is not a number, so this one cell makes an otherwise
// well-formed sheet invalid.
const std::string kTampered = LevelSheet({{0, 0, "Swordsman-1"}, {4, 2, "../../x-y"}});
// Written by an older game: one troop type has since been renamed.
const std::string kRenamed = LevelSheet({{0, 0, "Swordsman-1"}, {4, 2, "Knight-1"}});

// Stands in for the campaign and keeps a log of what it is told. No test passes it to the loader;
// it only sits on a game object created before the loader.
class FakeCampaign : public engine::Behaviour, public ICampaignLevels {
  public:
    int current = 0;
    std::map<int, LevelLayout> levels;
    // Holds stored levels and stage updates in one list, so a test can check their order against
    // each other as well as their number.
    std::vector<std::string> calls;

    int CurrentLevel() const override { return current; }
    // Leaves no entry in calls; a moved current level shows only in the field.
    void SetCurrentLevel(int value) override { current = value; }
    bool HasLoadedLevel(int index) const override { return levels.count(index) > 0; }
    void SetLevel(const LevelLayout& level, int index) override {
        levels[index] = level;
        // Index 2 with an Archer in the first cell gives "set 2 Archer". The other cells are not
        // logged, so sheets that must be told apart need different first cells.
        calls.push_back("set " + std::to_string(index) + " " + level.squads[0].name);
    }
    void UpdateBattleStages() override { calls.push_back("update"); }
};

class LevelsLoaderTest : public LevelsTest {
  protected:
    // The base fixture has already set the folders, registered the lifetime types and built the
    // player, so the campaign can be created here, ahead of any loader.
    LevelsLoaderTest() { campaign = engine::GameObject::Create("Campaign")->AddComponent<FakeCampaign>(); }

    LevelsLoader* CreateLoader() {
        return engine::GameObject::Create("LevelsLoader")->AddComponent<LevelsLoader>();
    }
    // Level sheets as the downloader holds them after this run's downloads.
    GoogleSheetLoader* CreateDownloader(const std::vector<std::pair<int, std::string>>& sheets) {
        // Fills loadedLevels directly, without a network request. The order of the list matters:
        // the loader is expected to apply the sheets in that order.
        auto* downloader = engine::GameObject::Create("GoogleSheetLoader")->AddComponent<GoogleSheetLoader>();
        for (const auto& [index, text] : sheets) downloader->loadedLevels.push_back(Sheet(index, text));
        return downloader;
    }
    static std::shared_ptr<LevelData> Sheet(int index, const std::string& text) {
        auto sheet = std::make_shared<LevelData>(index);
        sheet->SetData(text);
        // Guards the test data itself: a typing slip in a sheet is reported here with its parse
        // error instead of as a puzzling loader failure.
        EXPECT_TRUE(sheet->IsValid()) << sheet->validationError();
        return sheet;
    }

    FakeCampaign* campaign = nullptr;
    engine::CapturingLogSink sink;
};

// ---- TryGetLevel: cache, then built-in ----

struct SourceCase {
    // Becomes the last part of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique within its suite.
    const char* name;
    // Counts from zero while sheet names count from one: index 2 uses Level3.csv.
    int index;
    std::optional<std::string> cache;
    std::optional<std::string> builtIn;
    const char* firstSquad;  // of the level found; null when none is found
    bool cacheDeleted;
    size_t warnings;
};
// GoogleTest finds this by argument type when it describes a parameter; without it a failure would
// print the struct as raw bytes. It has to stay in the namespace of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class TryGetLevelTest : public LevelsLoaderTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(TryGetLevelTest, TheCacheComesFirstThenTheBuiltInLevel) {
    const SourceCase& c = GetParam();
    const std::string file = LevelLayout::SheetName(c.index) + ".csv";
    if (c.cache) WriteCache(file, *c.cache);
    if (c.builtIn) WriteResource("SaveData/Levels/" + file, *c.builtIn);
    LevelsLoader* loader = CreateLoader();

    LevelLayout level;
    // Old content in the output shows that a failed lookup resets it: the else branch below
    // expects a default layout, not this name.
    level.levelName = "stale";
    const bool found = loader->TryGetLevel(c.index, level);

    EXPECT_EQ(found, c.firstSquad != nullptr);
    if (c.firstSquad) {
        EXPECT_EQ(level.squads[0].name, c.firstSquad);
        EXPECT_EQ(level.levelName, LevelLayout::SheetName(c.index));
        // Exactly one entry is expected: TryGetLevel also hands the level it found to the
        // campaign, and does so without updating the battle stages.
        EXPECT_EQ(campaign->calls,
                  std::vector<std::string>{"set " + std::to_string(c.index) + " " + c.firstSquad});
    } else {
        EXPECT_EQ(level, LevelLayout());
        EXPECT_TRUE(campaign->calls.empty());
    }
    if (c.cache) {
        EXPECT_EQ(ReadFile(CacheFile(file)), c.cacheDeleted ? "<none>" : *c.cache);
    }
    EXPECT_EQ(sink.Texts(LogLevel::Warning).size(), c.warnings);
}

// A torn or tampered cache costs one warning and its file, whether or not a built-in level can
// replace it. A renamed troop type also costs a warning, but the cached level is still used and
// its file stays. Having neither source is an ordinary miss with no warning.
INSTANTIATE_TEST_SUITE_P(
    Levels, TryGetLevelTest,
    ::testing::Values(SourceCase{"CacheOverBuiltIn", 2, kCached, kBuiltIn, "Swordsman", false, 0},
                      SourceCase{"BuiltInWithoutCache", 2, std::nullopt, kBuiltIn, "Archer", false, 0},
                      SourceCase{"CacheOnly", 0, kCached, std::nullopt, "Swordsman", false, 0},
                      SourceCase{"Neither", 2, std::nullopt, std::nullopt, nullptr, false, 0},
                      SourceCase{"TornCache", 2, kTorn, kBuiltIn, "Archer", true, 1},
                      SourceCase{"TamperedCache", 2, kTampered, kBuiltIn, "Archer", true, 1},
                      SourceCase{"TamperedCacheNoBuiltIn", 2, kTampered, std::nullopt, nullptr, true, 1},
                      SourceCase{"RenamedTypeInCache", 2, kRenamed, kBuiltIn, "Swordsman", false, 1},
                      SourceCase{"NegativeIndex", -1, std::nullopt, std::nullopt, nullptr, false, 0},
                      SourceCase{"PastTheLastLevel", LevelLayout::kMaxLevels, std::nullopt, std::nullopt,
                                 nullptr, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsLoaderTest, ADamagedCacheFileIsReportedByName) {
    WriteCache("Level1.csv", kTampered);
    LevelsLoader* loader = CreateLoader();
    LevelLayout level;
    EXPECT_FALSE(loader->TryGetLevel(0, level));
    // The cell is reported as column, then row, counting the header column and header line: row 4,
    // column 2 of the field becomes (3, 5).
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              std::vector<std::string>{"The cached level sheet '" + CacheFile("Level1.csv").string() +
                                       "' is damaged (cell (3, 5) \"../../x-y\": the level must be a whole "
                                       "number from 1 to 100); "
                                       "it is deleted and the built-in level is used"});
}

TEST_F(LevelsLoaderTest, AnUnknownTypeLeavesItsCellEmptyAndIsReportedByCell) {
    WriteCache("Level1.csv", kRenamed);
    LevelsLoader* loader = CreateLoader();
    LevelLayout level;
    ASSERT_TRUE(loader->TryGetLevel(0, level));
    EXPECT_EQ(level.SquadCount(), 1);
    // Squads are stored row by row, seven to a row, so row 4, column 2 is slot 30.
    EXPECT_TRUE(level.squads[4 * 7 + 2].IsEmpty());
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              std::vector<std::string>{"Level sheet 'Level1' cell (3, 5) \"Knight-1\": unknown troop type "
                                       "\"Knight\"; the cell is left empty"});
    // An unknown name is not damage, so the player's cached file must survive unchanged.
    EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), kRenamed);
}

TEST_F(LevelsLoaderTest, ACachedSheetIsKeptWhileNoTroopTypesAreKnown) {
    // Affects every later parse in the process; the fixture's constructor sets the known types
    // again for the next test.
    LevelLayout::SetKnownSquadTypes(nullptr);
    WriteCache("Level1.csv", kCached);
    // An empty field names no troop type, so it parses even now. Its squad count of 0 also sets it
    // apart from the cached sheet, which holds one squad.
    WriteResource("SaveData/Levels/Level1.csv", LevelSheet({}));
    LevelsLoader* loader = CreateLoader();
    LevelLayout level;
    ASSERT_TRUE(loader->TryGetLevel(0, level));
    EXPECT_EQ(level.SquadCount(), 0);  // the built-in level
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "The cached level sheet '" + CacheFile("Level1.csv").string() +
                  "' cannot be read yet (cell (1, 1) \"Swordsman-1\": no troop types are known "
                  "yet); it is kept and the built-in level is used"});
    EXPECT_EQ(ReadFile(CacheFile("Level1.csv")), kCached);
}

// ---- start in the main scene ----

struct StartCase {
    const char* name;
    bool campaignHasCurrent;
    std::optional<std::string> cache;
    std::vector<std::pair<int, std::string>> downloaded;  // null downloader when empty
    // The complete expected log in order; a single "update" closes it, however many levels were
    // stored before.
    std::vector<std::string> calls;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartTest : public LevelsLoaderTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, TheCurrentLevelComesFromCacheOrBuiltInThenTheDownloadsApply) {
    const StartCase& c = GetParam();
    campaign->current = 2;
    // Written straight into the map, so it leaves no log entry. With the level already there, the
    // loader should store nothing and only update the stages, even though a cached sheet exists.
    if (c.campaignHasCurrent) campaign->levels[2] = LevelLayout();
    if (c.cache) WriteCache("Level3.csv", *c.cache);
    WriteResource("SaveData/Levels/Level3.csv", kBuiltIn);
    GoogleSheetLoader* downloader = c.downloaded.empty() ? nullptr : CreateDownloader(c.downloaded);

    LevelsLoader* loader = CreateLoader();
    EXPECT_FALSE(loader->isLoaded);
    // Creating the loader does not load anything yet; its start work runs within this first frame.
    player.Step(1.0f / 60);

    EXPECT_TRUE(loader->isLoaded);
    EXPECT_EQ(campaign->calls, c.calls);
    // Covers both cases: the very downloader created above, or null when the case has none.
    EXPECT_EQ(loader->googleSheetLoader.get(), downloader);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StartTest,
    ::testing::Values(StartCase{"Cached", false, kCached, {}, {"set 2 Swordsman", "update"}},
                      StartCase{"BuiltIn", false, std::nullopt, {}, {"set 2 Archer", "update"}},
                      StartCase{"TornCacheFallsBack", false, kTorn, {}, {"set 2 Archer", "update"}},
                      StartCase{"CampaignHasIt", true, kCached, {}, {"update"}},
                      StartCase{"DownloadsReplaceInOrder",
                                false,
                                kCached,
                                {{2, kDownloaded}, {3, kBuiltIn}},
                                {"set 2 Swordsman", "set 2 Paladin", "set 3 Archer", "update"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved level that no sheet gives: as at the campaign's end, the player stays on the last level there is.
TEST_F(LevelsLoaderTest, ASavedLevelPastTheLastOneFallsBackToTheLastLevelThereIs) {
    struct Case {
        const char* name;
        int saved;
        std::vector<int> builtIn;  // level indices
        std::vector<int> cached;
        int kept;
    };
    // With levels 0 to 2 built in and 7 saved, the campaign moves to 2; a cached level 4 raises
    // that to 4. With no level at all there is nothing to fall back to, so 7 stays and no warning
    // is expected.
    const std::vector<Case> cases = {
        {"PastTheBuiltInLevels", 7, {0, 1, 2}, {}, 2},
        {"PastEveryLevelIndex", LevelLayout::kMaxLevels + 5, {0, 1, 2}, {}, 2},
        {"ACachedLevelCounts", 7, {0, 1, 2}, {4}, 4},
        {"TheSavedLevelExists", 2, {0, 1, 2}, {}, 2},
        {"NoLevelAtAll", 7, {}, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one campaign and one pair of folders. Left-over files would give the
        // last case a level to fall back to, and left-over levels would satisfy the HasLoadedLevel
        // check without any loading.
        std::filesystem::remove_all(resourcesFolder / "SaveData");
        std::filesystem::remove_all(dataFolder / "Levels");
        for (int index : c.builtIn)
            WriteResource("SaveData/Levels/" + LevelLayout::SheetName(index) + ".csv", kBuiltIn);
        for (int index : c.cached) WriteCache(LevelLayout::SheetName(index) + ".csv", kCached);
        campaign->levels.clear();
        campaign->current = c.saved;
        sink.Clear();
        LevelsLoader* loader = CreateLoader();
        player.Step(1.0f / 60);

        EXPECT_EQ(campaign->current, c.kept);
        const std::string line = "main.json: currentLevel " + std::to_string(c.saved) +
                                 " out of range, set to " + std::to_string(c.kept);
        EXPECT_EQ(sink.Contains(LogLevel::Warning, line), c.kept != c.saved) << line;
        if (c.kept != c.saved) {
            // Changing the number is not enough; the level fallen back to must also have been
            // handed to the campaign.
            EXPECT_TRUE(campaign->HasLoadedLevel(c.kept));
        }
        // The loader leaves before the next case creates its own; the step after the call lets the
        // removal take effect.
        engine::Destroy(&loader->gameObject());
        player.Step(1.0f / 60);
    }
}

TEST_F(LevelsLoaderTest, LaterDownloadsArriveThroughTheEventUntilTheLoaderIsGone) {
    campaign->current = 2;
    campaign->levels[2] = LevelLayout();
    GoogleSheetLoader* downloader = CreateDownloader({});
    LevelsLoader* loader = CreateLoader();

    // Before the loader is initialized a level is stored but the battle stages are left alone.
    ASSERT_TRUE(loader->LoadLevel(kCached, 2).has_value());
    player.Step(1.0f / 60);
    EXPECT_EQ(campaign->calls, (std::vector<std::string>{"set 2 Swordsman", "update"}));

    campaign->calls.clear();
    downloader->LevelSheetLoaded.Invoke(downloader, *Sheet(3, kBuiltIn));
    downloader->LevelSheetLoaded.Invoke(downloader, *Sheet(2, kDownloaded));
    // Level 3 is stored without an update because level 2 is the current one; only the sheet for
    // level 2 refreshes the stages.
    EXPECT_EQ(campaign->calls, (std::vector<std::string>{"set 3 Archer", "set 2 Paladin", "update"}));

    campaign->calls.clear();
    engine::Destroy(&loader->gameObject());
    player.Step(1.0f / 60);
    // The loader must drop its subscription when it is destroyed, since the downloader lives on
    // and can still raise the event.
    EXPECT_EQ(downloader->LevelSheetLoaded.Count(), 0u);
    downloader->LevelSheetLoaded.Invoke(downloader, *Sheet(2, kCached));
    EXPECT_TRUE(campaign->calls.empty());
}

TEST_F(LevelsLoaderTest, ASheetThatDoesNotParseReachesNoCampaign) {
    LevelsLoader* loader = CreateLoader();
    // Level 0 is just below the allowed 1 to 100. Index 4 appears in the message as Level5, and
    // the failure is logged as an error, not as a warning.
    EXPECT_FALSE(loader->LoadLevel(LevelSheet({{1, 1, "Archer-0"}}), 4).has_value());
    EXPECT_EQ(
        sink.Texts(LogLevel::Error),
        std::vector<std::string>{"Level sheet 'Level5' cannot be used: cell (2, 2) \"Archer-0\": the level "
                                 "must be a whole number from 1 to 100"});
    EXPECT_TRUE(campaign->calls.empty());
}

}  // namespace
}  // namespace Tovarin
