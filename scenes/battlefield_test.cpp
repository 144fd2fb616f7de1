/*
 * Tests the built battlefield and the battle runner from outside: the geometry and wiring of both
 * fields, where squads and added abilities end up, the errors for missing content, and how a
 * battle stops and repeats. The animation and army content is loaded once for the suite and
 * shared, while each test builds its own BattleSandbox scene over it. The layout and ability tests
 * step the player directly by one frame before they look; the battle tests go through
 * BattleRunner, where Fill has to come before Start or Run.
 */
#include "scenes/battlefield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/team_character.h"
#include "battle/combat/agressive_system.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "scenes/battle_sandbox.h"
#include "scenes/unit_templates.h"
#include "shell/save/save_manager.h"

namespace Tovarin {
namespace {

// Unscaled time of one step. With the 180 second cap of the mixed battle it bounds a run to
// roughly 5400 frames at normal game speed.
constexpr float kSceneFrame = 1.0f / 30.0f;
// 7 rows of 7 columns. A squad list uses the same numbering as the cells, row * 7 + column, so
// index 9 is row 1, column 2.
constexpr int kCells = 49;

class BattlefieldTest : public ::testing::Test {
  protected:
    // The order matters: LoadArmy takes the animations, and it also builds the unit templates that
    // a battlefield needs before it can be built.
    static void SetUpTestSuite() {
        animations = new AnimationContent(AnimationContent::LoadDefault());
        army = new ArmyContent(LoadArmy(*animations, engine::Localization::Instance()));
    }
    // The reverse of the loading order, so the army content never outlives the animations it was
    // built from.
    static void TearDownTestSuite() {
        delete army;
        delete animations;
        army = nullptr;
        animations = nullptr;
    }

    // The tests rely on this being a world position: it includes the 180 degree turn of the
    // enemy's field, without which the mirror checks could not hold.
    static engine::Vector3 CellPosition(const ArmyFieldAbility* field, int row, int column) {
        return field->CellAt(row, column)->transform().position();
    }

    // A clock that never moves: the navigation budget is never spent, so every run sends every unit.
    engine::ManualStopwatchClock clock;
    // Declared after the clock it refers to, so it is constructed later and destroyed earlier, and
    // the clock outlives its use.
    engine::ScopedStopwatchClock clockScope{clock};
    static inline AnimationContent* animations = nullptr;
    static inline ArmyContent* army = nullptr;
};

TEST_F(BattlefieldTest, FieldsFaceEachOtherRowZeroInFrontAndMirrored) {
    BattleSandbox sandbox(*army, *animations);
    const Battlefield& field = sandbox.battlefield();
    // Components start in the first frame, so the wiring is read only after one step.
    sandbox.player().Step(kSceneFrame);

    // The comparison covers the order too: the player's side has to be registered before the
    // enemy's.
    EXPECT_EQ(field.characters->allGroups,
              (std::vector<CharactersGroupPtr>{army->FindSide("Player"), army->FindSide("Enemy")}));
    EXPECT_EQ(field.war->playersGroup, army->FindSide("Player"));
    EXPECT_EQ(field.war->botGroup, army->FindSide("Enemy"));
    ASSERT_NE(field.war->winAnimation, nullptr);
    EXPECT_EQ(field.war->winAnimation->name(), "Victory");
    EXPECT_EQ(field.armyManager, nullptr);

    struct Side {
        TeamCharacter* unit;
        const ArmyFieldAbility* field;
        CharactersGroupPtr team;
        CharactersGroupPtr foe;
        // The sign of z on the side's half. Multiplying a coordinate by it lets one expected value
        // serve both fields.
        float zSign;
        bool editable;
    };
    for (const Side& side :
         {Side{field.player, field.playerField, field.playerSide, field.enemySide, -1, true},
          Side{field.enemy, field.enemyField, field.enemySide, field.playerSide, 1, false}}) {
        EXPECT_EQ(side.unit->group, side.team);
        // The field sits on the team unit's own object, so the unit must have gathered it as one
        // of its abilities.
        EXPECT_EQ(side.unit->GetAbility<ArmyFieldAbility>(), side.field);
        EXPECT_EQ(side.field->team, side.team);
        EXPECT_EQ(side.field->attackTeam, std::vector<CharactersGroupPtr>{side.foe});
        EXPECT_TRUE(side.field->SubscribedToWar());
        // An assertion that stops the test, because the loops below index all 49 cells.
        ASSERT_EQ(side.field->armyCells.size(), static_cast<size_t>(kCells));
        EXPECT_EQ(side.field->viewField->activeSelf(), side.editable);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                ArmyCell* cell = side.field->armyCells[static_cast<size_t>(row * 7 + column)].get();
                ASSERT_EQ(cell, side.field->CellAt(row, column));
                EXPECT_EQ(cell->armyField.get(), side.field);
                auto* box = cell->GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr);
                // Only the player may tap (and so pick up squads from) a field.
                EXPECT_EQ(cell->interactable, side.editable);
                EXPECT_EQ(box->enabled(), side.editable);
                // Worked through for row 2, column 0: the distance is 5 + 7 = 12, so z is -12 for
                // the player and 12 for the enemy, and x is 3.5 * -3 = -10.5 for the player and
                // 10.5 for the enemy. These values are exact in binary floating point, which is
                // why the checks need no tolerance.
                engine::Vector3 at = cell->transform().position();
                // Rows go back from the front one, which is nearest the middle line.
                EXPECT_EQ(at.z * side.zSign, 5.0f + 3.5f * static_cast<float>(row)) << row << " " << column;
                // Columns run left to right as seen by the side: the enemy's column 0 is at +x.
                EXPECT_EQ(-at.x * side.zSign, 3.5f * static_cast<float>(column - 3)) << row << " " << column;
                EXPECT_EQ(at.y, 0.0f);
            }
        }
    }
    // Mirrored exactly, so equal armies meet on equal terms.
    for (int cell = 0; cell < kCells; ++cell) {
        // Division and remainder by 7 undo the row-major index. Cell 0, for example, lies at x
        // -10.5, z -5 for the player and at x 10.5, z 5 for the enemy.
        engine::Vector3 ours = CellPosition(field.playerField, cell / 7, cell % 7);
        engine::Vector3 theirs = CellPosition(field.enemyField, cell / 7, cell % 7);
        EXPECT_EQ(theirs.x, -ours.x);
        EXPECT_EQ(theirs.z, -ours.z);
    }
}

TEST_F(BattlefieldTest, SquadsStandInTheirCellsFacingAndAttackingTheOtherSide) {
    BattleSandbox sandbox(*army, *animations);
    const Battlefield& field = sandbox.battlefield();
    BattleRunner runner(sandbox.player(), field, {kSceneFrame, 60});
    // The war is never started here: the single frame that Fill steps is what initializes the
    // units and gets them listed. Level 5 gives nine units for both troop types, a full 3 x 3
    // formation.
    runner.Fill({sandbox.MakeSquad("Swordsman", 5)}, {sandbox.MakeSquad("Archer", 5)});

    for (const ArmyFieldAbility* side : {field.playerField, field.enemyField}) {
        const ArmyCell* cell = side->CellAt(0, 0);
        // The player's side looks toward +z, the enemy's toward -z.
        float towardFoe = side == field.playerField ? 1.0f : -1.0f;
        std::vector<Character*> units = cell->currentSquadObject->GetComponentsInChildren<Character>(true);
        ASSERT_EQ(units.size(), 9u);
        for (Character* unit : units) {
            EXPECT_EQ(unit->group, side->team);
            // Units take their targets from the field that placed them, so both must name the same
            // foes.
            EXPECT_EQ(unit->GetAbility<IAgressiveAbility>()->AgressableGroups(), side->attackTeam);
            // Every unit stands within its cell's footprint.
            engine::Vector3 offset = unit->transform().position() - cell->transform().position();
            // A 3 x 3 formation at one-unit spacing reaches 1 unit from the cell's centre, well
            // inside the half cell of 1.75.
            EXPECT_LE(std::abs(offset.x), 1.0f);
            EXPECT_LE(std::abs(offset.z), 1.0f);
            // Exactly 1 means the unit looks straight along z, with no sideways or vertical part
            // left over from a rotation.
            EXPECT_EQ(unit->transform().forward().z * towardFoe, 1.0f);
        }
    }
    EXPECT_EQ(field.war->playerCharacters.Count(), 9);
    EXPECT_EQ(field.war->botCharacters.Count(), 9);
    // Front row, diagonally opposite corners: the player's column 0 is at -x, the enemy's at +x.
    EXPECT_LT(field.playerField->CellAt(0, 0)->transform().position().x, 0.0f);
    EXPECT_GT(field.enemyField->CellAt(0, 0)->transform().position().x, 0.0f);
}

TEST_F(BattlefieldTest, AbilitiesAddedByTheCallbackBelongToTheTeamUnit) {
    int calls = 0;
    BattlefieldOptions options;
    options.addPlayerAbilities = [&](engine::GameObject& team) {
        ++calls;
        EXPECT_FALSE(team.activeSelf());
        // The ability goes on a child object, not on the team itself, so this also covers
        // gathering from below the unit.
        engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
    };
    BattleSandbox sandbox(*army, *animations, engine::JobExecutor::Serial, options);
    sandbox.player().Step(kSceneFrame);

    EXPECT_EQ(calls, 1);
    auto* inventory = sandbox.battlefield().player->GetAbility<InventoryAbility>();
    ASSERT_NE(inventory, nullptr);
    // Being found is not enough: the unit must also have taken the ability through its
    // initialization.
    EXPECT_TRUE(inventory->IsLifetimeInitialized());
    EXPECT_EQ(sandbox.battlefield().enemy->GetAbility<InventoryAbility>(), nullptr);
}

TEST_F(BattlefieldTest, TheArmyRegistryRebuildsThePlayersFieldFromTheNewGameArmy) {
    engine::TempFolder data("tovarin-field");
    // Set before the scene exists, so the save is looked up in an empty folder and the new-game
    // army is used.
    engine::PersistentData::SetDataPath(data.string());
    {
        // The inner scope destroys the sandbox before the data path is reset below, so nothing in
        // the scene outlives the folder setting it ran with.
        BattlefieldOptions options;
        options.withArmyManager = true;
        options.addPlayerAbilities = [](engine::GameObject& team) {
            engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
        };
        // Building the sandbox here does not step a frame, which leaves time to add the save
        // manager before the registry starts.
        BattleSandbox sandbox(*army, *animations, engine::JobExecutor::Serial, options);
        // The registry reads the army save when it starts, at the first frame.
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        ArmyManager* manager = sandbox.battlefield().armyManager;
        ASSERT_NE(manager, nullptr);
        sandbox.player().Step(kSceneFrame);

        EXPECT_EQ(manager->playerArmy.get(), sandbox.battlefield().playerField);
        EXPECT_EQ(manager->squadInfos.size(), army->troops().size());
        EXPECT_EQ(manager->heroInfos.size(), army->heroes().size());
        // The new-game army of the content: squads in row 1 and the archer behind them.
        std::vector<std::string> placed;
        for (const engine::Ref<ArmyCell>& cell : sandbox.battlefield().playerField->armyCells)
            placed.push_back(cell->currentSquad ? cell->currentSquad->squadInfo->name() : "-");
        // Index 9 is row 1, column 2, index 10 is row 1, column 3, and index 17 is row 2, column
        // 3, directly behind the spearman.
        EXPECT_EQ(placed[9], "Swordsman");
        EXPECT_EQ(placed[10], "Spearman");
        EXPECT_EQ(placed[17], "Archer");
        EXPECT_EQ(placed[0], "-");
        // Rebuilding the field from the save writes nothing.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "army.json"));
    }
    engine::PersistentData::SetDataPath("");
}

TEST_F(BattlefieldTest, MissingContentIsReportedByName) {
    engine::TempFolder folder("tovarin-field");
    // The real troop and hero files are copied unchanged, so the sides file written next is the
    // only thing that differs.
    for (const char* file : {ArmyContent::kTroopsFile, ArmyContent::kHeroesFile})
        std::filesystem::copy_file(ArmyContent::DefaultFolder() / file, folder.path() / file);
    folder.Write(ArmyContent::kSidesFile, R"({"sides": [{"name": "Player", "color": [0, 0, 1, 1]}]})");
    // Loading outside the try block shows that a missing side is accepted here and reported only
    // when the battlefield is built.
    ArmyContent oneSide = ArmyContent::LoadFolder(folder.path(), *animations);
    BattlefieldOptions cheering;
    cheering.winAnimation = "Cheer";

    struct Case {
        const ArmyContent* content;
        BattlefieldOptions options;
        std::string message;
    };
    for (const Case& test :
         {Case{&oneSide, {}, "sides.json: sides: no side named \"Enemy\""},
          Case{army, cheering, "animations.json: types: no animation kind named \"Cheer\""}}) {
        // The sandbox gets complete content and supplies the scene; the call under test then
        // builds a second battlefield in it from the faulty input.
        BattleSandbox sandbox(*army, *animations);
        try {
            BuildBattlefield(*test.content, *animations, test.options);
            ADD_FAILURE() << "no error for " << test.message;
        } catch (const std::runtime_error& error) {
            // The whole message is compared, so the file, the path within it and the missing name
            // are all part of what is promised.
            EXPECT_EQ(error.what(), test.message);
        }
    }
}

TEST_F(BattlefieldTest, TheRunnerStopsAtTheCapOrWhenNoWarCanStart) {
    BattleSandbox sandbox(*army, *animations);
    const Battlefield& field = sandbox.battlefield();
    {
        // No enemy: nothing to fight, nothing stepped.
        BattleRunner runner(sandbox.player(), field, {kSceneFrame, 60});
        // Fill steps a frame of its own, yet the outcome below reports 0 frames, because counting
        // begins with the war.
        runner.Fill({sandbox.MakeSquad("Swordsman", 0)}, {});
        EXPECT_FALSE(runner.Start());
        EXPECT_FALSE(runner.Step());
        BattleOutcome outcome = runner.Outcome();
        EXPECT_FALSE(outcome.ended);
        EXPECT_EQ(outcome.frames, 0);
        EXPECT_EQ(outcome.playerSurvivors, 3);
        EXPECT_EQ(outcome.enemySurvivors, 0);
        // A list too long changes neither field.
        EXPECT_THROW(runner.Fill({}, std::vector<Squad>(kCells + 1)), std::invalid_argument);
        EXPECT_TRUE(field.playerField->CellAt(0, 0)->currentSquad.has_value());
    }
    {
        // Two seconds of game time are not enough to cross the gap and win.
        BattleRunner runner(sandbox.player(), field, {0.25f, 2});
        // The same field is used again, so this Fill replaces the squads left by the first runner.
        runner.Fill({sandbox.MakeSquad("Swordsman", 0)}, {sandbox.MakeSquad("Swordsman", 0)});
        BattleOutcome outcome = runner.Run();
        EXPECT_FALSE(outcome.ended);
        EXPECT_EQ(outcome.winner, "");
        // 8 frames of 0.25 s make 2 s. A quarter is exact in binary, so the sum meets the cap
        // without rounding and can be compared for equality.
        EXPECT_EQ(outcome.frames, 8);
        EXPECT_EQ(outcome.gameSeconds, 2.0);
        EXPECT_EQ(outcome.playerSurvivors, 3);
        EXPECT_EQ(outcome.enemySurvivors, 3);
        // The cap ends only the runner's stepping; the war itself is not stopped.
        EXPECT_TRUE(field.war->IsWarRunning());
    }
}

// A mixed battle of four squads a side; the player's are a level up, so the player must win.
BattleOutcome PlayMixedBattle(const ArmyContent& army, const AnimationContent& animations,
                              engine::JobExecutor executor) {
    BattleSandbox sandbox(army, animations, executor);
    // Each battle seeds again with the same number before making its squads, so no run inherits
    // random state from the one before.
    engine::Random::SeedGameplay(20240611);
    auto squads = [&](int level) {
        // Default squads have no type and leave their cells empty. Indices 2 and 4 are in the
        // front row, and 9 and 11 stand directly behind them in row 1.
        std::vector<Squad> field(kCells);
        field[2] = sandbox.MakeSquad("Swordsman", level);
        field[4] = sandbox.MakeSquad("Spearman", level);
        field[9] = sandbox.MakeSquad("Archer", level);
        field[11] = sandbox.MakeSquad("BombThrower", level);
        return field;
    };
    BattleRunOptions options{kSceneFrame, 180};
    return RunBattle(sandbox.player(), sandbox.battlefield(), squads(2), squads(1), options);
}

TEST_F(BattlefieldTest, TheSameBattlePlaysOutBitForBitOnEitherExecutor) {
    // Installed before the first battle so that it collects the log of all three runs, which is
    // checked at the end.
    engine::CapturingLogSink sink;
    BattleOutcome first = PlayMixedBattle(*army, *animations, engine::JobExecutor::Serial);
    // Stops here without a winner, since the checks below describe a battle that was decided.
    ASSERT_TRUE(first.ended) << "no winner after " << first.gameSeconds << " s";
    EXPECT_EQ(first.winner, "Player");
    EXPECT_GT(first.playerSurvivors, 0);
    EXPECT_EQ(first.enemySurvivors, 0);
    // The list covers both fields, but with no enemy left it holds exactly one entry per surviving
    // player unit.
    EXPECT_EQ(first.survivorHealth.size(), static_cast<size_t>(first.playerSurvivors));

    struct Run {
        const char* name;
        engine::JobExecutor executor;
    };
    // The second serial run separates the two possible causes: if it differs, the battle itself
    // does not repeat; if only the parallel run differs, the executor is to blame.
    for (const Run& run :
         {Run{"serial again", engine::JobExecutor::Serial}, Run{"parallel", engine::JobExecutor::Parallel}}) {
        BattleOutcome again = PlayMixedBattle(*army, *animations, run.executor);
        EXPECT_EQ(again.ended, first.ended) << run.name;
        EXPECT_EQ(again.winner, first.winner) << run.name;
        EXPECT_EQ(again.frames, first.frames) << run.name;
        EXPECT_EQ(again.gameSeconds, first.gameSeconds) << run.name;
        // Health is compared as bit patterns, so even a difference in the last bit of one unit
        // fails the test.
        EXPECT_EQ(again.survivorHealth, first.survivorHealth) << run.name;
    }
    std::vector<std::string> wins;
    for (const std::string& text : sink.Texts(engine::LogLevel::Info))
        if (text.ends_with(" won")) wins.push_back(text);
    // One line for the first battle and one for each of the two repeats; a win announced twice
    // would fail here as well.
    EXPECT_EQ(wins, std::vector<std::string>(3, "Player won"));
    EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(sink.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace Tovarin
