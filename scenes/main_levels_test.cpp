/*
 * Plays the main scene against different level-sheet settings and checks which layout reaches the
 * enemy's field. SheetService answers on loopback and records what was requested, while
 * LevelSheetSettings points the game's resources at it. Both are created before the game, so they
 * are in place when it starts and outlive it. The outcome is read in several ways: the field's
 * cells, the cached files, the log, and the troop types present when the war starts. The built-in
 * and the new first level share no troop type, so the source of a layout is plain.
 */
#include "scenes/main_levels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/resources.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/campaign/levels_manager.h"
#include "scenes/main_scene.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/levels/google_sheet_loader.h"
#include "shell/levels/levels_test_fixture.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using levels_test::LevelSheet;
using levels_test::SheetCell;
using levels_test::SheetService;

// These texts are compared with whole log lines in the refused cases, so a change of wording in
// the loader has to be made here too.
constexpr const char* kNoWorkbook = "Level sheets: no usable service address or workbook id is set";
constexpr const char* kLoadingError = GoogleSheetLoader::kLoadingError;
constexpr const char* kNotLoaded = "'Levels' Not Loaded";
constexpr const char* kNewVersion = "version\n2\n";

// The first level as the game ships it, and a newer one from the workbook.
const std::vector<SheetCell> kBuiltInLevel1 = {
    {0, 2, "Swordsman-1"}, {0, 3, "Swordsman-1"}, {0, 4, "Swordsman-1"}};
// Each entry is row, column and "<type>-<level>". The second row and the level 2 unit make a
// mix-up of rows and columns, or a level off by one, show.
const std::vector<SheetCell> kNewLevel1 = {{0, 2, "Archer-1"}, {0, 4, "Spearman-2"}, {1, 3, "Cavalry-1"}};

// The game's own resources with other level-sheet settings: a copy in which "Settings/level_sheets" has
// the given text, in use while this object lives.
class LevelSheetSettings {
  public:
    explicit LevelSheetSettings(const std::string& json) {
        // The copy comes first, so that the given text replaces the copied settings, and the root
        // is switched last, when the folder is complete. "resources" in the written path is the
        // same folder as root.
        fs::copy(engine::Resources::DefaultRoot(), root, fs::copy_options::recursive);
        temp.Write("resources/Settings/level_sheets.json", json);
        engine::Resources::SetRoot(root.string());
    }
    // Runs before the members are destroyed, so the resource root is switched while the temporary
    // folder still stands.
    ~LevelSheetSettings() { engine::Resources::SetRoot(""); }
    // Not copyable, since each copy would switch the global root when it goes.
    LevelSheetSettings(const LevelSheetSettings&) = delete;
    LevelSheetSettings& operator=(const LevelSheetSettings&) = delete;

  private:
    // Must stay declared before root, whose initial value is made from it.
    engine::TempFolder temp{"tovarin-resources"};
    fs::path root = temp.path() / "resources";
};

// Each of the 49 cells as "<type>-<level from 1>", empty for an empty cell.
using Field = std::vector<std::string>;

// Cells are numbered row by row, seven to a row: row 1, column 3 is 1 * 7 + 3 = 10. Rows and
// columns must lie within 0 to 6, as the index is not checked. Cells not listed stay empty, and of
// two entries for one cell the later stays.
Field FieldOf(const std::vector<SheetCell>& cells) {
    Field field(LevelsManager::kCellCount);
    for (const SheetCell& cell : cells) field[static_cast<size_t>(cell.row * 7 + cell.column)] = cell.text;
    return field;
}

// What the campaign laid out on the enemy's field.
Field EnemyField() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* enemy = battle ? battle->enemy.get() : nullptr;
    ArmyFieldAbility* field = enemy ? enemy->GetAbility<ArmyFieldAbility>() : nullptr;
    // No field yet gives an empty list, which differs from a field of empty cells. That lets the
    // tests poll this from the first frame on.
    if (!field) return {};
    Field cells;
    for (const engine::Ref<ArmyCell>& cell : field->armyCells) {
        // The choice between the squad and nullopt makes a temporary, which the const reference
        // keeps alive for this round of the loop.
        const std::optional<Squad>& squad = cell ? cell->currentSquad : std::nullopt;
        // Levels are stored from 0 and written from 1, so a stored level 1 reads "Spearman-2", as
        // in the sheets.
        cells.push_back(squad && squad->squadInfo
                            ? squad->squadInfo->name() + "-" + std::to_string(squad->level + 1)
                            : "");
    }
    return cells;
}

std::string DataFile(const MainGame& game, const std::string& relative) {
    return levels_test::ReadFile(game.folder.path() / relative);
}

// The warnings and errors about levels and their sheets.
std::vector<std::string> LevelProblems(const engine::CapturingLogSink& sink) {
    // Searching for "evel" finds both "Level" and "level". The order of the log is kept, which
    // lets a test compare the whole list.
    std::vector<std::string> problems;
    for (const engine::LogEntry& entry : sink.entries())
        if (entry.level != LogLevel::Info && entry.text.find("evel") != std::string::npos)
            problems.push_back(entry.text);
    return problems;
}

// Steps the game (real time passes for the loopback replies) until `done`, for at most a few seconds.
bool StepUntil(MainGame& game, const std::function<bool()>& done) {
    // The limit is ten seconds of real time, not game time, because the replies arrive over a real
    // connection. The short sleep in each round leaves the service time to answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the very last step still counts.
    return done();
}

// Plays from the home page to the start of the war, pressing the buttons a player presses; the troop
// types of the enemy's units when the war starts.
std::set<std::string> EnemyTypesAtWarStart(MainGame& game) {
    // Each type is held once, so three swordsmen give a single "Swordsman". If the war never
    // starts the set stays empty, and the caller's comparison fails.
    std::set<std::string> types;
    WarManager* war = WarManager::Instance();
    if (!war) return types;
    bool started = false;
    // The types are collected inside the event, before later frames of the war can change the list
    // of units. The listener refers to local variables and is therefore disconnected before the
    // return.
    engine::Connection connection = war->Started.Add([&](WarManager* w) {
        started = true;
        for (int i = 0; i < w->botCharacters.Count(); ++i)
            if (const Character* unit = w->botCharacters[i]; unit && unit->squadInfo)
                types.insert(unit->squadInfo->name());
    });
    // Presses only what a player could press: the page must be the current one and the button
    // visible. False means that nothing was pressed, and the caller may try the next page.
    auto press = [](const char* page, const char* name) {
        UIStateController* screens = UIStateController::Instance();
        UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
        if (!state || state->name != page) return false;
        engine::Button* button = FindPageButton(*screens, page, name);
        if (!button || !button->gameObject().activeInHierarchy()) return false;
        button->Click();
        return true;
    };
    for (int frame = 0; frame < 3000 && !started; ++frame) {
        // Tries every tenth frame, at most 300 times in 3000 frames, which leaves the pages time
        // to change. The fight button is tried only when the home page's press did not happen.
        if (frame % 10 == 0 && !press("HomePage", MainScreens::kPlayButton))
            press("BattleSettingsPage", MainScreens::kFightButton);
        game.Step();
    }
    connection.Disconnect();
    return types;
}

// ---- no usable workbook: the campaign plays the sheets that come with the game ----

struct RefusedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The settings text; null for the game's own (empty) settings.
    std::function<std::string(const SheetService&)> settings;
};
// GoogleTest finds this by the type of its argument and prints the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSettingsTest : public ::testing::TestWithParam<RefusedCase> {};

// The service offers a newer first level throughout, so a request made by mistake would be
// recorded and could change the field.
TEST_P(RefusedSettingsTest, NothingIsRequestedAndTheBuiltInLevelIsPlayed) {
    const RefusedCase& c = GetParam();
    SheetService service;
    service.Set("Version", kNewVersion);
    service.Set("Level1", LevelSheet(kNewLevel1));
    // Optional because the first case keeps the game's own resources. It is declared outside the
    // if, so that the replaced settings last as long as the game.
    std::optional<LevelSheetSettings> settings;
    if (c.settings) settings.emplace(c.settings(service));
    engine::CapturingLogSink sink;

    MainGame game;
    game.Step(30);
    EXPECT_TRUE(sink.Contains(LogLevel::Warning, kNoWorkbook));
    EXPECT_TRUE(sink.Contains(LogLevel::Error, kLoadingError));
    // Compares the full list in order, so an extra warning about levels fails the test as well as
    // a missing one.
    EXPECT_EQ(LevelProblems(sink), (std::vector<std::string>{kNoWorkbook, kLoadingError, kNotLoaded}));
    EXPECT_TRUE(service.requested().empty());
    EXPECT_EQ(EnemyField(), FieldOf(kBuiltInLevel1));
    EXPECT_FALSE(fs::exists(game.folder.path() / GoogleSheetLoader::kCacheFolder));
    EXPECT_EQ(EnemyTypesAtWarStart(game), std::set<std::string>{"Swordsman"});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RefusedSettingsTest,
    ::testing::Values(RefusedCase{"TheGamesOwnSettings", nullptr},
                      RefusedCase{"AFileAddress",
                                  [](const SheetService&) {
                                      // Only the address is at fault here: the id is the one from
                                      // the next case without its leading path.
                                      return std::string(
                                          R"({"serviceAddress": "file:///tmp", "sheetID": "1aB-cD_eF"})");
                                  }},
                      RefusedCase{"AWorkbookIdWithAPath",
                                  [](const SheetService& s) {
                                      // The address is the live service's own, so the id alone
                                      // must cause the refusal. It is known only at run time,
                                      // which is why the cases are functions.
                                      return "{\"serviceAddress\": \"" + s.address() +
                                             "\", \"sheetID\": \"../1aB-cD_eF\"}";
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a workbook on loopback ----

TEST(MainLevelsTest, ANewerVersionOnlineIsDownloadedCachedAndPlayed) {
    SheetService service;
    service.Set("Version", kNewVersion);
    service.Set("Level1", LevelSheet(kNewLevel1));
    LevelSheetSettings settings(service.settingsJson());

    MainGame game;
    // The field is awaited first and the stored version second: the layout is shown as soon as its
    // sheet arrives, while the version is written at the end of the download.
    ASSERT_TRUE(StepUntil(game, [&] { return EnemyField() == FieldOf(kNewLevel1); }))
        << "the enemy field still shows the built-in level";
    // The workbook has no second level: the download ends there and the version is stored.
    ASSERT_TRUE(StepUntil(game, [&] { return DataFile(game, "Levels/Version.txt") == kNewVersion; }));
    // The order matters too: the version is asked first, then the levels from 1 up to the first
    // one the workbook lacks.
    EXPECT_EQ(service.requested(), (std::vector<std::string>{"Version", "Level1", "Level2"}));
    EXPECT_EQ(DataFile(game, "Levels/Level1.csv"), LevelSheet(kNewLevel1));

    EXPECT_EQ(EnemyTypesAtWarStart(game), (std::set<std::string>{"Archer", "Cavalry", "Spearman"}));
}

// The downloader outlives the scene: a new load of the main scene keeps the one there is and what it got.
TEST(MainLevelsTest, LoadingTheMainSceneAgainKeepsTheDownloaderAndItsLevels) {
    SheetService service;
    service.Set("Version", kNewVersion);
    service.Set("Level1", LevelSheet(kNewLevel1));
    LevelSheetSettings settings(service.settingsJson());
    MainGame game;
    ASSERT_TRUE(StepUntil(game, [&] { return DataFile(game, "Levels/Version.txt") == kNewVersion; }));
    const GoogleSheetLoader* downloader = engine::FindObjectOfType<GoogleSheetLoader>();
    ASSERT_NE(downloader, nullptr);
    // The id is kept for the comparison because a new object could be created at the old one's
    // address.
    const engine::InstanceId id = downloader->GetInstanceID();
    // Without the cache only what the downloader holds can give the new level.
    fs::remove_all(game.folder.path() / GoogleSheetLoader::kCacheFolder);

    game.player->scenes().LoadScene(kMainSceneName);
    // Allows the frames of a normal start and 30 more, enough for a second download to show up
    // among the requests.
    game.Step(MainGame::kStartFrames + 30);
    EXPECT_EQ(engine::FindObjectsOfType<GoogleSheetLoader>().size(), 1u);
    ASSERT_NE(engine::FindObjectOfType<GoogleSheetLoader>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<GoogleSheetLoader>()->GetInstanceID(), id);
    // The three are those of the first load: Version, Level1 and Level2.
    EXPECT_EQ(service.requested().size(), 3u) << "nothing is downloaded again";
    EXPECT_EQ(EnemyField(), FieldOf(kNewLevel1));
}

TEST(MainLevelsTest, ALevelCachedByAnEarlierRunIsPlayedAndTheSameVersionIsNotDownloadedAgain) {
    SheetService service;
    service.Set("Version", kNewVersion);
    // The service holds the built-in layout and the cache the new one, so the new layout on the
    // field can only come from the cache.
    service.Set("Level1", LevelSheet(kBuiltInLevel1));
    LevelSheetSettings settings(service.settingsJson());

    // Created without starting, so that the cached files can be written to its folder before the
    // first frame.
    MainGame game(false);
    game.folder.Write("Levels/Level1.csv", LevelSheet(kNewLevel1));
    game.folder.Write("Levels/Version.txt", kNewVersion);
    engine::CapturingLogSink sink;
    game.Start();
    ASSERT_TRUE(StepUntil(game, [&] { return sink.Contains("'Levels' Loaded successful"); }));
    // Thirty more frames after the success message give an unwanted level request the chance to
    // appear.
    game.Step(30);

    EXPECT_EQ(service.requested(), std::vector<std::string>{"Version"});
    EXPECT_EQ(EnemyField(), FieldOf(kNewLevel1));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(LevelProblems(sink).empty()) << LevelProblems(sink).front();
    EXPECT_EQ(EnemyTypesAtWarStart(game), (std::set<std::string>{"Archer", "Cavalry", "Spearman"}));
}

}  // namespace
}  // namespace Tovarin::Scenes
