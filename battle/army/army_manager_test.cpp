/*
 * Runs the army manager inside a complete ArmyWorld, with a temporary data folder holding the save
 * file. Each test prepares the folder or the settings, builds the world and steps it once so that
 * the manager initializes. It then compares the cells, the found list, the log and the file with
 * exact expected values. The table-driven tests for finding types run their cases in order on one
 * manager, so a case can depend on what earlier ones left behind.
 */
#include "battle/army/army_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/army_field_test_fixture.h"
#include "engine/core/log.h"

namespace Tovarin::army_test {
namespace {

// A null entry becomes the text "null", so it shows up in a failed comparison instead of crashing
// the test.
std::vector<std::string> Names(const std::vector<SquadInfoPtr>& types) {
    std::vector<std::string> names;
    for (const SquadInfoPtr& type : types) names.push_back(type ? type->name() : "null");
    return names;
}

// Turns each cell into text such as "Swordsman 1", or "-" when it is empty, in the order of
// armyCells. The position in the result is therefore the index of the save entry.
std::vector<std::string> FieldCells(const ArmyFieldAbility* field) {
    std::vector<std::string> cells;
    for (const engine::Ref<ArmyCell>& cell : field->armyCells)
        cells.push_back(ArmyWorld::Describe(cell.get()));
    return cells;
}

std::vector<std::string> EmptyCells() {
    return std::vector<std::string>(kCells, "-");
}

// One save covers the loading rules together. Entries 1 and 2 are empty because of their negative
// level, whatever the name; entry 3 has an unknown name and is logged; entry 5 has no name and
// stays empty without a warning.
TEST(ArmyManager, StartFillsThePoolAndRebuildsThePlayersFieldFromTheSave) {
    TempDataFolder folder;
    // Fewer entries than cells, a cleared cell, level -1 under a name, unknown names, a level past the
    // accepted range, a blank inside a name.
    const std::string save =
        R"({"squads":[{"name":"Swordsman","level":1},{"name":"","level":-1},{"name":"Archer","level":-1},)"
        R"({"name":"Ghost","level":0},{"name":"Archer","level":150},{"name":"","level":0},)"
        R"({"name":"Swords man","level":0}],)"
        R"("foundSquads":[{"name":"Archer","level":0},{"name":"Knight","level":0}]})";
    folder.WriteArmyFile(save);
    engine::CapturingLogSink sink;
    ArmyWorld game;
    game.Step();

    std::vector<std::string> expected = EmptyCells();
    expected[0] = "Swordsman 1";
    expected[4] = "Archer 99";
    // Level 150 is cut to the highest accepted level, 99.
    expected[6] = "Swordsman 0";
    EXPECT_EQ(FieldCells(game.ours.field), expected);
    EXPECT_EQ(ArmyWorld::UnitsOf(game.ours.field->armyCells[4].get()).size(), 2u);
    // Archer comes from the saved found list, which is read first. Swordsman is added afterwards
    // because it stands in cell 0. Archer in cell 4 isn't added again.
    EXPECT_EQ(Names(game.manager->openSquads), (std::vector<std::string>{"Archer", "Swordsman"}));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"Found troop type 'Knight' in the army save is unknown; skipped",
                                        "Troop type 'Ghost' of army cell 3 is unknown; the cell stays empty",
                                        "army.json: squads[4].level 150 out of range, set to 99"}));
    EXPECT_EQ(folder.ReadArmyFile(), save) << "loading writes nothing";
    // The manager must hold the very record the save manager keeps, not a copy, or LoadPlayerArmy
    // would miss later saves.
    EXPECT_EQ(game.manager->armyData.get(), game.saves->_ArmyData.get());

    using LifetimeManagement::LifetimePool;
    EXPECT_EQ(LifetimePool::MaxObjects(game.archer->template_), ArmyManager::kTroopPoolSize);
    EXPECT_EQ(LifetimePool::MaxObjects(game.wizard->template_), ArmyManager::kHeroPoolSize);
    EXPECT_EQ(ArmyManager::Instance(), game.manager);
}

TEST(ArmyManager, EntriesPastTheLastCellAreReportedAndIgnored) {
    TempDataFolder folder;
    std::string cells;
    // Writes 51 entries: 49 empty ones for the real cells, then two Archers at indexes 49 and 50.
    for (int i = 0; i < kCells + 2; ++i)
        cells += std::string(i ? "," : "") +
                 (i >= kCells ? R"({"name":"Archer","level":3})" : R"({"name":"","level":-1})");
    folder.WriteArmyFile(R"({"squads":[)" + cells + R"(],"foundSquads":[]})");
    engine::CapturingLogSink sink;
    ArmyWorld game;
    game.Step();

    EXPECT_EQ(FieldCells(game.ours.field), EmptyCells());
    // Archer occurs only in the surplus entries, so an empty list shows that ignored entries don't
    // make a type found.
    EXPECT_TRUE(game.manager->openSquads.empty());
    EXPECT_EQ(
        sink.Texts(engine::LogLevel::Warning),
        std::vector<std::string>{"army.json: squads has 51 entries for 49 cells; the rest are ignored"});
}

// The inner block ends the first world before the second is built, so the folder on disk carries
// the army from one to the other.
TEST(ArmyManager, ThePlayersArmyComesBackAfterARestart) {
    TempDataFolder folder;
    {
        ArmyWorld game;
        game.Step();
        EXPECT_EQ(FieldCells(game.ours.field), EmptyCells());
        game.ours.field->CellAt(1, 1)->Setup(Squad(game.swordsman, 2), true);
        game.ours.field->CellAt(6, 6)->Setup(Squad(game.archer, 0), true);
        // An enemy squad must not reach the player's save; the enemy field is expected to be empty
        // after the restart.
        game.theirs.field->CellAt(0, 0)->Setup(Squad(game.archer, 3), false);
        game.manager->FoundNewSquad(game.archer);
        game.Step();
    }
    ArmyWorld game;
    game.Step();
    std::vector<std::string> expected = EmptyCells();
    // With seven cells to a row, cell (1, 1) has index 1 * 7 + 1 = 8 and cell (6, 6) has index 6 *
    // 7 + 6 = 48.
    expected[8] = "Swordsman 2";
    expected[48] = "Archer 0";
    EXPECT_EQ(FieldCells(game.ours.field), expected);
    EXPECT_EQ(FieldCells(game.theirs.field), EmptyCells());
    // Archer leads although Swordsman stands in the earlier cell, so the order must come from the
    // saved found list and not from the field.
    EXPECT_EQ(Names(game.manager->openSquads), (std::vector<std::string>{"Archer", "Swordsman"}));

    // The battlefield reset rebuilds from the last save, dropping unsaved changes.
    game.ours.field->CellAt(1, 1)->Setup(std::nullopt, false);
    game.ours.field->CellAt(2, 2)->Setup(Squad(game.archer, 1), false);
    // The two changes above were made without saving, so the reload puts Swordsman 2 back into
    // cell 8 and empties cell 16.
    game.manager->LoadPlayerArmy();
    EXPECT_EQ(FieldCells(game.ours.field), expected);
}

// The cases share one manager, window and screen set. The last repeats the type found by the
// third, so it expects no window calls and no write, while the page stays where the third case
// left it.
TEST(ArmyManager, FindingATroopTypeShowsTheNewCardOnceAndSaves) {
    TempDataFolder folder;
    folder.WriteArmyFile(R"({"squads":[],"foundSquads":[{"name":"Archer","level":0}]})");
    ArmyWorld game;
    engine::Animator* pages = game.BuildScreens();
    auto* window = engine::GameObject::Create("NewCardsWindow")->AddComponent<RecordingCardsWindow>();
    game.manager->newCardsWindow = window;
    game.Step();
    ASSERT_EQ(pages->GetCurrentStateName(), "HomePage");
    struct Case {
        const char* name;
        SquadInfoPtr type;
        std::vector<std::string> calls;
        std::string page;
        std::vector<std::string> open;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"already open", game.archer, {}, "HomePage", {"Archer"}, false},
        {"no type", nullptr, {}, "HomePage", {"Archer"}, false},
        {"new",
         game.swordsman,
         {"SetupFound Swordsman", "SetTargetPage HomePage"},
         "NewCardPage",
         {"Archer", "Swordsman"},
         true},
        {"found just now", game.swordsman, {}, "NewCardPage", {"Archer", "Swordsman"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that only the calls of this FoundNewSquad are compared.
        window->calls.clear();
        std::string before = folder.ReadArmyFile();
        game.manager->FoundNewSquad(c.type);
        // The trigger is only set by the call; the frame lets the screens act on it before the
        // page is read.
        game.Step();
        EXPECT_EQ(window->calls, c.calls);
        EXPECT_EQ(pages->GetCurrentStateName(), c.page);
        EXPECT_EQ(Names(game.manager->openSquads), c.open);
        EXPECT_EQ(folder.ReadArmyFile() != before, c.saved);
    }
    std::string text = folder.ReadArmyFile();
    EXPECT_NE(text.find(R"("foundSquads":[{"name":"Archer","level":0},{"name":"Swordsman","level":0}])"),
              std::string::npos)
        << text;
}

// Order matters here too: once Archer is found through the inventory it stays in the list, also
// for the null type after it. The wizard is held among the heroes, which doesn't count as owning a
// troop squad.
TEST(ArmyManager, AnOwnedInventorySquadMakesItsTypeFoundButTheFieldDoesNot) {
    TempDataFolder folder;
    ArmyWorld game;
    game.Step();
    game.ours.inventory->squads = {Squad(game.archer, 3)};
    game.ours.inventory->heroes = {Squad(game.wizard, 1)};
    game.ours.field->CellAt(0, 0)->Setup(Squad(game.swordsman, 0), false);
    struct Case {
        const char* name;
        SquadInfoPtr type;
        bool found;
        std::vector<std::string> open;
    };
    const std::vector<Case> cases = {
        {"only on the field", game.swordsman, false, {}},
        {"a hero in the inventory", game.wizard, false, {}},
        {"in the inventory", game.archer, true, {"Archer"}},
        {"open now", game.archer, true, {"Archer"}},
        {"no type", nullptr, false, {"Archer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game.manager->SquadIsFound(c.type), c.found);
        EXPECT_EQ(Names(game.manager->openSquads), c.open);
    }
    // Finding a type through the inventory only changes the list in memory, so no army file may
    // appear.
    EXPECT_FALSE(folder.HasArmyFile());
}

TEST(ArmyManager, TypesAreFoundByNameWithoutBlanksAndHeroesByTheirStoredSetting) {
    TempDataFolder folder;
    engine::SettingsStore settings;
    // HeroIsFound reads the current settings store, so the test puts its own store in place for
    // its duration.
    engine::SettingsStore::Scope scope(settings);
    settings.SetInt("Hero_Wizard", 1);
    settings.SetInt("Hero_Golem", 0);
    ArmyWorld game;
    game.Step();
    struct Lookup {
        const char* name;
        SquadInfoPtr troop, hero;
    };
    // " Sword sman " loses all three blanks and matches, "swordsman" fails on case, and the empty
    // name matches nothing. Troops and heroes are searched separately, so no name here finds both.
    for (const Lookup& c :
         {Lookup{"Swordsman", game.swordsman, nullptr}, Lookup{" Sword sman ", game.swordsman, nullptr},
          Lookup{"swordsman", nullptr, nullptr}, Lookup{"Wiz ard", nullptr, game.wizard},
          Lookup{"", nullptr, nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game.manager->GetSuqadInfoByName(c.name), c.troop);
        EXPECT_EQ(game.manager->GetHeroInfoByName(c.name), c.hero);
    }
    struct Hero {
        const char* name;
        bool found;
    };
    // Golem is stored as 0 and Zeus isn't stored at all; both count as not found.
    for (const Hero& c : {Hero{"Wizard", true}, Hero{"Golem", false}, Hero{"Zeus", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game.manager->HeroIsFound(c.name), c.found);
    }
}

}  // namespace
}  // namespace Tovarin::army_test
