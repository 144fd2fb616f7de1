/*
 * Checks the battle manager against a FakeSource that records the calls it receives, on the
 * battlefield built by the fixture. MakeBattleManager steps one frame, so the manager has started
 * before a test acts on it, and counts each StagesUpdated in stagesUpdated. Tests that count live
 * characters step again first, since the pool hands them out over a frame.
 */
#include "meta/battlefield/battle_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/ballistic.h"
#include "battle/testing/soldier_builder.h"
#include "engine/core/log.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/battlefield/battlefield_test_fixture.h"

namespace Tovarin::battlefield_test {
namespace {

using Calls = std::vector<std::string>;

class BattleManagerTest : public BattlefieldFixture {
  protected:
    // "Archer 0" for a level-0 archer, "-" for an empty cell.
    static std::string Describe(const ArmyFieldAbility* field, int cell) {
        return army_test::ArmyWorld::Describe(field->armyCells[static_cast<size_t>(cell)].get());
    }
    static bool Interactable(const ArmyFieldAbility* field) {
        // One locked cell is enough for false, so a true result vouches for the whole field.
        for (const auto& cell : field->armyCells)
            if (!cell->interactable) return false;
        return true;
    }
};

TEST_F(BattleManagerTest, WithoutSourceUpdateStagesStillRaisesAndTouchesNoField) {
    MakeBattleManager(nullptr);
    // Placed by hand with no source current: a layout or clearing of the enemy field would show up
    // here.
    theirs.field->armyCells[3]->Setup(Squad(archer, 0), false);

    manager->UpdateStages();
    manager->OnWinButtonClick();
    manager->UpdateLocation();

    // One from UpdateStages and one from the reset, which calls it; UpdateLocation raises nothing.
    EXPECT_EQ(stagesUpdated, 2);
    EXPECT_EQ(Describe(theirs.field, 3), "Archer 0");
    EXPECT_FALSE(manager->currentLocation);
}

TEST_F(BattleManagerTest, SceneSourceIsActivatedOnceAtStart) {
    FakeSource* source = MakeSource("Campaign");
    MakeBattleManager(source);
    // No "SetupArmy" entry: starting up activates the scene's source without laying out the field.
    EXPECT_EQ(source->calls, (Calls{"OnActivated"}));
    EXPECT_EQ(BattleManager::Instance(), manager);
}

TEST_F(BattleManagerTest, SettingTheSameSourceAgainRunsTheWholeChange) {
    FakeSource* source = MakeSource("Campaign");
    MakeBattleManager(source);
    // Drops the "OnActivated" recorded at the start, leaving the calls of the change itself.
    source->calls.clear();
    // The source empties every cell but its own, 24, so this squad has to vanish.
    theirs.field->armyCells[3]->Setup(Squad(swordsman, 0), false);

    manager->SetEnemySetupSource(source);

    // Laid out when set, then again by the reset.
    EXPECT_EQ(source->calls,
              (Calls{"OnDeactivated", "OnActivated", "SetupArmy EnemyTeam", "SetupArmy EnemyTeam"}));
    EXPECT_EQ(stagesUpdated, 1);
    EXPECT_EQ(Describe(theirs.field, 3), "-");
    EXPECT_EQ(Describe(theirs.field, 24), "Archer 0");
    // The old and new location are one object here, so this fails if hiding ever comes after
    // showing.
    EXPECT_TRUE(source->location->activeSelf());
    EXPECT_EQ(manager->currentLocation.get(), source->location.get());
}

TEST_F(BattleManagerTest, ChangingSourceSwapsActivationAndLocation) {
    FakeSource* first = MakeSource("Campaign");
    FakeSource* second = MakeSource("Arena");
    // A type and cell unlike the first source's tell the layouts apart: cell 24 must empty and
    // cell 10 must fill.
    second->enemyType = swordsman;
    second->enemyCell = 10;
    MakeBattleManager(nullptr);
    manager->SetEnemySetupSource(first);
    first->calls.clear();

    manager->SetEnemySetupSource(second);

    EXPECT_EQ(first->calls, (Calls{"OnDeactivated"}));
    EXPECT_EQ(second->calls, (Calls{"OnActivated", "SetupArmy EnemyTeam", "SetupArmy EnemyTeam"}));
    EXPECT_EQ(manager->EnemySetupSource(), second);
    EXPECT_FALSE(first->location->activeSelf());
    EXPECT_TRUE(second->location->activeSelf());
    EXPECT_EQ(Describe(theirs.field, 24), "-");
    EXPECT_EQ(Describe(theirs.field, 10), "Swordsman 0");
}

TEST_F(BattleManagerTest, ResetReturnsBothSidesToThePoolAndRebuildsThePlayersFieldFromTheSave) {
    FakeSource* source = MakeSource("Campaign");
    MakeBattleManager(source);
    // A level-1 swordsman squad fills the middle row, so it stands as 3 characters.
    ours.field->armyCells[0]->Setup(Squad(swordsman, 1), true);  // saved
    // A level-0 archer squad has two places. Being unsaved, it must be missing after the reset
    // reloads the army.
    ours.field->armyCells[5]->Setup(Squad(archer, 0), false);    // not saved
    manager->UpdateStages();
    // A stray unit of each side and one of nobody's, and a projectile in flight.
    auto spawn = [&](const CharactersGroupPtr& side, const char* name) {
        // Taken from the pool and put on a side without belonging to any cell, so clearing the
        // cells alone would not remove it.
        auto* unit = LifetimeManagement::LifetimePool::GetInstance<Character>(
            SoldierBuilder(name).AttackStandIn().Build(), nullptr);
        unit->group = side;
        return engine::Ref<Character>(unit);
    };
    auto neutralSide = army_test::MakeSide("Neutral");
    engine::Ref<Character> strayOurs = spawn(playerSide, "StrayOurs");
    engine::Ref<Character> strayTheirs = spawn(enemySide, "StrayTheirs");
    engine::Ref<Character> neutral = spawn(neutralSide, "Neutral");
    engine::Template arrow("Arrow", [](engine::GameObject& object) { object.AddComponent<Ballistic>(); });
    engine::Ref<Ballistic> projectile =
        LifetimeManagement::LifetimePool::GetInstance<Ballistic>(arrow, nullptr);
    // And one made from its template outside the pools, as a hero's thrown axe is: it goes without a
    // warning.
    engine::Template axe("Axe", [](engine::GameObject& object) { object.AddComponent<Ballistic>(); });
    engine::Ref<engine::GameObject> thrown(axe.Instantiate());
    // Lets the new objects initialize; the reset passes over uninitialized ones, and the checks
    // after it would then prove nothing.
    Step();
    ASSERT_TRUE(projectile->IsLifetimeInitialized());
    ASSERT_TRUE(thrown->GetComponent<Ballistic>()->IsLifetimeInitialized());
    // 3 swordsmen, 2 unsaved archers and the stray.
    EXPECT_EQ(LiveOn(playerSide), 3 + 2 + 1);
    // The source's 2 archers in cell 24 and the stray.
    EXPECT_EQ(LiveOn(enemySide), 2 + 1);

    // Created just before the reset, so messages from the setup above are not counted.
    engine::CapturingLogSink sink;
    manager->OnWinButtonClick();

    EXPECT_FALSE(strayOurs->IsLifetimeInitialized());
    EXPECT_FALSE(strayTheirs->IsLifetimeInitialized());
    // Its group is neither the player's nor the enemy's, so the sweep leaves it standing.
    EXPECT_TRUE(neutral->IsLifetimeInitialized());
    EXPECT_FALSE(projectile->IsLifetimeInitialized());
    Step();
    EXPECT_FALSE(thrown) << "the axe is gone";
    EXPECT_EQ(Describe(ours.field, 0), "Swordsman 1");
    EXPECT_EQ(Describe(ours.field, 5), "-");
    EXPECT_EQ(Describe(theirs.field, 24), "Archer 0");
    // Only the rebuilt squads stand again, once the pool has handed them out.
    Step();
    // The saved swordsman squad alone: the unsaved archers and the stray are gone.
    EXPECT_EQ(LiveOn(playerSide), 3);
    EXPECT_EQ(LiveOn(enemySide), 2);
    // One from the UpdateStages in the setup, one from the reset.
    EXPECT_EQ(stagesUpdated, 2);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Warning), Calls{});
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error), Calls{});
}

TEST_F(BattleManagerTest, ACancelledWarResetsAndUnlocksUntilTheManagerIsGone) {
    FakeSource* source = MakeSource("Campaign");
    MakeBattleManager(source);
    ours.field->armyCells[0]->Setup(Squad(swordsman, 0), true);
    manager->UpdateStages();
    Step();
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    ASSERT_FALSE(Interactable(ours.field));
    // Placed unsaved during the war: its disappearance shows that the army was reloaded and not
    // merely unlocked.
    ours.field->armyCells[9]->Setup(Squad(archer, 0), false);
    // Earlier layouts have raised the event too, so the cancellation is measured from here.
    const int before = stagesUpdated;

    war->CancelWar();

    EXPECT_TRUE(Interactable(ours.field));
    EXPECT_EQ(Describe(ours.field, 9), "-");
    EXPECT_EQ(stagesUpdated, before + 1);
    Step();

    // The step lets the destroyed manager drop its subscription; the second cancelled war must
    // then leave the count unchanged.
    engine::Destroy(&manager->gameObject());
    Step();
    war->StartWar();
    war->CancelWar();
    EXPECT_EQ(stagesUpdated, before + 1);
}

TEST_F(BattleManagerTest, InstalledGameStateHooksReachTheManagerAndThePlayersField) {
    MakeBattleManager(MakeSource("Campaign"));
    BattleManager::InstallGameStateHooks(*controller);
    ours.field->armyCells[0]->Setup(Squad(swordsman, 0), true);
    manager->UpdateStages();
    Step();
    war->StartWar();
    ASSERT_FALSE(Interactable(ours.field));

    // BattleEnd has an empty body, so this shows just that the hook is set and can be called.
    controller->battleManagerBattleEnd();
    controller->battleManagerUpdateStages();
    controller->playerFieldUnlock();

    // One from the direct UpdateStages call and one through its hook; the other two hooks raise
    // nothing.
    EXPECT_EQ(stagesUpdated, 2);
    EXPECT_TRUE(Interactable(ours.field));
}

}  // namespace
}  // namespace Tovarin::battlefield_test
