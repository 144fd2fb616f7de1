/*
 * Plays a whole melee battle twice in one process and requires both runs to agree to the bit.
 * RunScene builds a fresh world each time, pins what could vary between runs (the stopwatch, the
 * random seed, the frame length), makes one soldier template per side and spawns the squads.
 * Handlers on the Killed events count each side down while frames are stepped, and the loop ends
 * when a count reaches zero or the frame cap is hit. The Outcome carries the result out as plain
 * values, so the test can compare two runs after their worlds are gone.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/army/unit_blueprint.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/movement/move_ability.h"
#include "battle/movement/navigation_system.h"
#include "engine/math/random.h"
#include "engine/time/stopwatch.h"
#include "frameworks/units/active_component_extensions.h"

namespace Tovarin::combat_test {
namespace {

constexpr float kSceneFrame = 1.0f / 30.0f;
constexpr int kFrameCap = 60 * 30;  // one minute of game time
constexpr int kSquadSize = 3;
constexpr std::uint64_t kSeed = 1234;

// The defaults describe a fight that hit the frame cap: ended stays false and endFrame stays -1.
struct Outcome {
    bool ended = false;
    bool playerWon = false;
    int endFrame = -1;
    std::vector<std::uint32_t> survivorHealthBits;  // in spawn order, bitwise
};

// Two squads of three swordsmen, 8 m apart, walk at each other and fight until one side is gone. The
// player's side has more health, so it must win.
Outcome RunScene() {
    // A clock that never moves: the navigation budget is never spent, so every frame sends every unit.
    engine::ManualStopwatchClock clock;
    // Declared before the world and so destroyed after it: the world's teardown still runs on the
    // fixed clock.
    engine::ScopedStopwatchClock clockScope{clock};
    CombatWorld world;
    // Seeded inside each run; otherwise the second run would go on in the random sequence where
    // the first one stopped.
    engine::Random::SeedGameplay(kSeed);
    RegisterBattleAttackTypes();
    UnitFramework::PassiveSystem::InitializeOnLoad();
    UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    engine::GameObject::Create("AgressiveSystem")->AddComponent<AgressiveSystem>();
    engine::GameObject::Create("NavigationSystem")->AddComponent<NavigationSystem>();

    auto runType = std::make_shared<CharacterAnimationType>("Run");
    auto run = std::make_shared<CharacterAnimation>("Run");
    run->type = runType;
    run->slice.duration = 0.5f;
    run->slice.loop = true;
    auto strikeType = std::make_shared<CharacterAnimationType>("Strike");
    auto strike = std::make_shared<CharacterAnimation>("Strike");
    strike->type = strikeType;
    strike->slice.duration = 1.0f;

    auto swordsman = [&](float startHealth, const CharactersGroupPtr& foes) {
        UnitBlueprint::Attack attack;
        attack.attackRate = 1;
        // The two delays add up to 1 second, the length of the strike animation.
        attack.preAttackDelay = 0.4f;
        attack.postAttackDelay = 0.6f;
        attack.attackRange = 1.5f;
        attack.damage = 10;
        attack.attackAnimation = strikeType;
        attack.agressableCharacters = {foes};
        return SoldierBuilder("Swordsman")
            .Speed(3)
            .Health(startHealth, 0, world.deathType)
            .Model({world.idle, world.death, run, strike})
            .Move(runType)
            .Attack(attack)
            .Build();
    };
    // The second argument is the side to attack, not the side the soldier joins; that one is set
    // at spawn. At 10 damage a hit, 100 health stands for ten hits and 50 for five.
    engine::Template strong = swordsman(100, world.enemySide);
    engine::Template weak = swordsman(50, world.playerSide);

    std::vector<Character*> players;
    std::vector<Character*> enemies;
    int playersAlive = kSquadSize;
    int enemiesAlive = kSquadSize;
    std::vector<engine::Connection> connections;
    // The Killed handler keeps a reference to the side's counter, so the counter must outlive the
    // connection.
    auto spawn = [&](const engine::Template& soldier, const CharactersGroupPtr& side, engine::Vector3 at,
                     int& alive) {
        Character* unit = LifetimeManagement::LifetimePool::GetInstance<Character>(
            soldier, nullptr, at, engine::Quaternion::identity);
        unit->group = side;
        connections.push_back(
            CombatWorld::HealthOf(unit)->Killed.Add([&alive](HealthAbility*, Damage) { --alive; }));
        return unit;
    };
    for (int i = 0; i < kSquadSize; ++i) {
        // Gives x = -1.5, 0 and 1.5, so each soldier starts straight across from an opponent.
        float x = static_cast<float>(i) * 1.5f - 1.5f;
        players.push_back(spawn(strong, world.playerSide, {x, 0, -4}, playersAlive));
        enemies.push_back(spawn(weak, world.enemySide, {x, 0, 4}, enemiesAlive));
    }
    // One frame for the spawned units to initialize before their move abilities are activated;
    // endFrame doesn't count it.
    world.player->StepFrames(1, kSceneFrame);

    // The war would free the armies; here one object lets everybody walk.
    engine::GameObject* war = engine::GameObject::Create("War");
    for (Character* unit : players) UnitFramework::AddActivator(unit->GetAbility<MoveAbility>(), war);
    for (Character* unit : enemies) UnitFramework::AddActivator(unit->GetAbility<MoveAbility>(), war);

    Outcome outcome;
    for (int frame = 1; frame <= kFrameCap; ++frame) {
        world.player->StepFrames(1, kSceneFrame);
        // Should both sides reach zero in the same frame, the fight counts as ended but not as won
        // by the player.
        if (playersAlive == 0 || enemiesAlive == 0) {
            outcome.ended = true;
            outcome.playerWon = playersAlive > 0;
            outcome.endFrame = frame;
            break;
        }
    }
    for (Character* unit : outcome.playerWon ? players : enemies) {
        HealthAbility* health = CombatWorld::HealthOf(unit);
        if (health->IsAlive())
            outcome.survivorHealthBits.push_back(std::bit_cast<std::uint32_t>(health->Health()));
    }
    // The counters are destroyed before the world is, so the handlers that refer to them are cut
    // off first.
    for (engine::Connection& connection : connections) connection.Disconnect();
    return outcome;
}

TEST(TwoSquadsFightTest, EndsWithTheStrongerSideWinningTheSameWayEveryRun) {
    Outcome first = RunScene();
    ASSERT_TRUE(first.ended) << "no side was gone after " << kFrameCap << " frames";
    EXPECT_TRUE(first.playerWon);
    EXPECT_FALSE(first.survivorHealthBits.empty());

    Outcome second = RunScene();
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(second.playerWon, first.playerWon);
    EXPECT_EQ(second.endFrame, first.endFrame);
    EXPECT_EQ(second.survivorHealthBits, first.survivorHealthBits);
}

}  // namespace
}  // namespace Tovarin::combat_test
