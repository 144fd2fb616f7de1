/*
 * Builds whole battlefields headless and plays them to check the placement of squads, the
 * rebuilding of the player's field from the army save, the runner's stopping rules and the
 * repeatability of a battle. The content is loaded once for the suite and shared read-only, while
 * each test makes its own BattleSandbox, and with it a fresh game. Squads are laid out by
 * BattleRunner, whose Fill also steps the frame that brings the units into the war's lists, so
 * results can be read as soon as it returns.
 */
#include "scenes/battle_sandbox.h"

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
#include "battle/army/battle_runner.h"
#include "battle/army/inventory_ability.h"
#include "battle/combat/agressive_system.h"
#include "battle/flow/war_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/math/random.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "scenes/unit_templates.h"
#include "shell/save/save_manager.h"

namespace Tovarin {
namespace {

constexpr float kSceneFrame = 1.0f / 30.0f;
// One slot for each cell of the 7 x 7 field. A squad's index is row * 7 + column, so slot 9 is row
// 1, column 2.
constexpr int kCells = 49;

class BattlefieldTest : public ::testing::Test {
  protected:
    // Loading is shared by the suite to pay for it once. The animations come first because the
    // army is built from them, and teardown deletes in the opposite order.
    static void SetUpTestSuite() {
        animations = new AnimationContent(AnimationContent::LoadDefault());
        army = new ArmyContent(LoadArmy(*animations, engine::Localization::Instance()));
    }
    static void TearDownTestSuite() {
        delete army;
        delete animations;
        army = nullptr;
        animations = nullptr;
    }

    // A clock that never moves: the navigation budget is never spent, so every run sends every unit.
    engine::ManualStopwatchClock clock;
    // Must follow `clock`, which it refers to; being destroyed first, it drops the replacement
    // before the clock itself goes.
    engine::ScopedStopwatchClock clockScope{clock};
    static inline AnimationContent* animations = nullptr;
    static inline ArmyContent* army = nullptr;
};

// The same checks run on both fields, with `towardFoe` turning the enemy's direction around so
// that one expectation fits both.
TEST_F(BattlefieldTest, SquadsStandInTheirCellsFacingAndAttackingTheOtherSide) {
    BattleSandbox sandbox(*army, *animations);
    const Battlefield& field = sandbox.battlefield();
    BattleRunner runner(sandbox.player(), field, {kSceneFrame, 60});
    runner.Fill({sandbox.MakeSquad("Swordsman", 5)}, {sandbox.MakeSquad("Archer", 5)});

    for (const ArmyFieldAbility* side : {field.playerField, field.enemyField}) {
        const ArmyCell* cell = side->CellAt(0, 0);
        // The player's side looks toward +z, the enemy's toward -z.
        float towardFoe = side == field.playerField ? 1.0f : -1.0f;
        std::vector<Character*> units = cell->currentSquadObject->GetComponentsInChildren<Character>(true);
        // A level 5 squad fields 9 units, where the level 0 squads further down field 3.
        ASSERT_EQ(units.size(), 9u);
        for (Character* unit : units) {
            EXPECT_EQ(unit->group, side->team);
            EXPECT_EQ(unit->GetAbility<IAgressiveAbility>()->AgressableGroups(), side->attackTeam);
            // Every unit stands within its cell's footprint.
            engine::Vector3 offset = unit->transform().position() - cell->transform().position();
            EXPECT_LE(std::abs(offset.x), 1.0f);
            EXPECT_LE(std::abs(offset.z), 1.0f);
            // Exact equality holds because the enemy's rotation is an exact half turn, not one
            // computed from an angle.
            EXPECT_EQ(unit->transform().forward().z * towardFoe, 1.0f);
        }
    }
    // The units are already listed, though no war has started: the frame stepped inside Fill is
    // enough.
    EXPECT_EQ(field.war->playerCharacters.Count(), 9);
    EXPECT_EQ(field.war->botCharacters.Count(), 9);
    // Front row, diagonally opposite corners: the player's column 0 is at -x, the enemy's at +x.
    EXPECT_LT(field.playerField->CellAt(0, 0)->transform().position().x, 0.0f);
    // Column 0 lies at local x = -3 * spacing on both teams; the enemy's half turn brings it to +3
    // * spacing in the world.
    EXPECT_GT(field.enemyField->CellAt(0, 0)->transform().position().x, 0.0f);
}

// The data path points at an empty temporary folder, so there is no army save and the new-game
// army is used. The inner block matters: it destroys the sandbox while the path is still
// redirected, before the default comes back.
TEST_F(BattlefieldTest, TheArmyRegistryRebuildsThePlayersFieldFromTheNewGameArmy) {
    engine::TempFolder data("tovarin-field");
    engine::PersistentData::SetDataPath(data.string());
    {
        BattlefieldOptions options;
        options.withArmyManager = true;
        options.addPlayerAbilities = [](engine::GameObject& team) {
            engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
        };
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
        // An empty cell becomes "-" so that positions in the list stay equal to cell indices.
        for (const engine::Ref<ArmyCell>& cell : sandbox.battlefield().playerField->armyCells)
            placed.push_back(cell->currentSquad ? cell->currentSquad->squadInfo->name() : "-");
        EXPECT_EQ(placed[9], "Swordsman");
        EXPECT_EQ(placed[10], "Spearman");
        // 17 is row 2, column 3, directly behind the spearman at 10, which is row 1, column 3.
        EXPECT_EQ(placed[17], "Archer");
        EXPECT_EQ(placed[0], "-");
        // Rebuilding the field from the save writes nothing.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "army.json"));
    }
    engine::PersistentData::SetDataPath("");
}

TEST_F(BattlefieldTest, TheRunnerStopsAtTheCapOrWhenNoWarCanStart) {
    BattleSandbox sandbox(*army, *animations);
    const Battlefield& field = sandbox.battlefield();
    {
        // No enemy: nothing to fight, nothing stepped.
        BattleRunner runner(sandbox.player(), field, {kSceneFrame, 60});
        // The empty enemy list clears every enemy cell. The units of the player's squad are still
        // created, so three survivors are reported although no frame of war was played.
        runner.Fill({sandbox.MakeSquad("Swordsman", 0)}, {});
        EXPECT_FALSE(runner.Start());
        EXPECT_FALSE(runner.Step());
        BattleOutcome outcome = runner.Outcome();
        EXPECT_FALSE(outcome.ended);
        EXPECT_EQ(outcome.frames, 0);
        EXPECT_EQ(outcome.playerSurvivors, 3);
        // 50 squads for 49 cells: the enemy's list is the one refused, and the player's squad must
        // still be in its cell afterwards.
        EXPECT_EQ(outcome.enemySurvivors, 0);
        // A list too long changes neither field.
        EXPECT_THROW(runner.Fill({}, std::vector<Squad>(kCells + 1)), std::invalid_argument);
        EXPECT_TRUE(field.playerField->CellAt(0, 0)->currentSquad.has_value());
    }
    {
        // Two seconds of game time are not enough to cross the gap and win.
        BattleRunner runner(sandbox.player(), field, {0.25f, 2});
        runner.Fill({sandbox.MakeSquad("Swordsman", 0)}, {sandbox.MakeSquad("Swordsman", 0)});
        BattleOutcome outcome = runner.Run();
        EXPECT_FALSE(outcome.ended);
        EXPECT_EQ(outcome.winner, "");
        EXPECT_EQ(outcome.frames, 8);
        EXPECT_EQ(outcome.gameSeconds, 2.0);
        EXPECT_EQ(outcome.playerSurvivors, 3);
        EXPECT_EQ(outcome.enemySurvivors, 3);
        // Reaching the cap ends the runner's stepping, not the war.
        EXPECT_TRUE(field.war->IsWarRunning());
    }
}

// A mixed battle of four squads a side; the player's are a level up, so the player must win.
BattleOutcome PlayMixedBattle(const ArmyContent& army, const AnimationContent& animations,
                              engine::JobExecutor executor) {
    // Local to the call, so its game is gone before the next run builds another.
    BattleSandbox sandbox(army, animations, executor);
    // Reseeding in each call makes the runs comparable; without it a later battle would continue
    // the random sequence where the earlier one left it.
    engine::Random::SeedGameplay(20240611);
    auto squads = [&](int level) {
        // A full-length list keeps squads at chosen cells: slots 2 and 4 are in the front row, 9
        // and 11 in the row behind. The other slots stay default-made.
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
    engine::CapturingLogSink sink;
    BattleOutcome first = PlayMixedBattle(*army, *animations, engine::JobExecutor::Serial);
    // Stops the test here if the 180 s cap was hit, since the comparisons below are about a
    // decided battle.
    ASSERT_TRUE(first.ended) << "no winner after " << first.gameSeconds << " s";
    EXPECT_EQ(first.winner, "Player");
    EXPECT_GT(first.playerSurvivors, 0);
    EXPECT_EQ(first.enemySurvivors, 0);
    EXPECT_EQ(first.survivorHealth.size(), static_cast<size_t>(first.playerSurvivors));

    struct Run {
        const char* name;
        engine::JobExecutor executor;
    };
    // The serial repeat would show state carried over from the previous game; the parallel run
    // would show results that depend on the order in which jobs finish.
    for (const Run& run :
         {Run{"serial again", engine::JobExecutor::Serial}, Run{"parallel", engine::JobExecutor::Parallel}}) {
        BattleOutcome again = PlayMixedBattle(*army, *animations, run.executor);
        EXPECT_EQ(again.ended, first.ended) << run.name;
        EXPECT_EQ(again.winner, first.winner) << run.name;
        EXPECT_EQ(again.frames, first.frames) << run.name;
        EXPECT_EQ(again.gameSeconds, first.gameSeconds) << run.name;
        // Healths are compared as raw float bits in a fixed order, so a difference in the last bit
        // or a swap between two survivors counts as a mismatch.
        EXPECT_EQ(again.survivorHealth, first.survivorHealth) << run.name;
    }
    std::vector<std::string> wins;
    for (const std::string& text : sink.Texts(engine::LogLevel::Info))
        if (text.ends_with(" won")) wins.push_back(text);
    // Three battles were played, so exactly three lines are expected; a win announced twice in one
    // battle would show up here.
    EXPECT_EQ(wins, std::vector<std::string>(3, "Player won"));
    EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(sink.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace Tovarin
