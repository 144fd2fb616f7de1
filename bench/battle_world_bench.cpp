/*
 * Times the battle's per-frame systems on a fixed field of 882 characters, as whole frames or one
 * part at a time, with the job executor serial or parallel. Each run builds a BattleWorld, whose
 * constructor registers types, builds the systems, spawns both sides and steps a few frames before
 * timing starts. The timed loop then calls the systems' OnUpdate directly instead of stepping the
 * player, so the rest of a player frame stays out of the figures. Real time is reported because
 * parallel jobs may do their work on threads other than the measuring one.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/army/battlefield_builder.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/register_battle_combat_types.h"
#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/stand_in_attack.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "battle/world/register_battle_world_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"

namespace {

using namespace Tovarin;
using engine::Vector3;

// Two full fields: 49 squads of 9 per side, squads on a 7 x 7 grid, soldiers on a 3 x 3 grid.
constexpr int kSquadsPerSide = 49;
constexpr int kSoldiersPerSquad = 9;
constexpr float kFrame = 1.0f / 60;

struct BattleWorld {
    // Declared first, so it exists before the constructor body creates any object and is destroyed
    // after the other members.
    engine::Player player;
    // The three system pointers are copied from a Battlefield local to the constructor and used
    // after it is gone; this struct does not delete them.
    CharacterSystem* world = nullptr;
    AgressiveSystem* agressive = nullptr;
    AreaDamageSystem* areaDamage = nullptr;
    std::vector<Character*> characters;
    CharactersGroupPtr sides[2];

    explicit BattleWorld(engine::JobExecutor executor)
        : player(engine::PlayerOptions{.jobExecutor = executor}) {
        // Registration has to come before the battlefield is built and before the first Character
        // is added.
        RegisterBattleWorldTypes();
        RegisterBattleCombatTypes();
        RegisterBattleTestingTypes();

        for (int s = 0; s < 2; ++s) {
            auto side = std::make_shared<CharactersGroup>();
            side->set_name(s == 0 ? "Player" : "Enemy");
            sides[s] = side;
        }
        BattlefieldOptions options;
        // Starts from no optional parts and switches on just the two measured here, so others add
        // no cost.
        options.parts = BattlefieldParts::None();
        options.parts.agressive = true;
        options.parts.areaDamage = true;
        Battlefield field = BuildBattlefield({sides[0], sides[1]}, options);
        world = field.characters;
        agressive = field.agressive;
        areaDamage = field.areaDamage;

        for (int s = 0; s < 2; ++s)
            for (int squad = 0; squad < kSquadsPerSide; ++squad)
                for (int soldier = 0; soldier < kSoldiersPerSquad; ++soldier) {
                    // Squad 10, soldier 5 stands at grid column 3, row 1 and formation column 2,
                    // row 1: x = 12 + 2 - 14 = 0 and z = 4 + 1 + 5 = 10. Over the whole side x
                    // runs from -14 to 12 and z from 5 to 31; side 0 gets the negated z, which
                    // leaves 10 units between the front rows.
                    float x = (squad % 7) * 4.0f + (soldier % 3) * 1.0f - 14.0f;
                    float z = (squad / 7) * 4.0f + (soldier / 3) * 1.0f + 5.0f;
                    characters.push_back(Spawn(Vector3(x, 0, s == 0 ? -z : z), s, squad));
                }
        // Three frames pass untimed, so the new objects' first frames stay out of the measurement.
        player.StepFrames(3, kFrame);
    }

    Character* Spawn(Vector3 position, int side, int squad) {
        engine::GameObject* object = engine::GameObject::Create("soldier");
        // Stays inactive until the group, squad, health and attack are filled in, so the
        // components are not switched on half configured.
        object->SetActive(false);
        object->transform().set_position(position);
        Character* character = object->AddComponent<Character>();
        character->group = sides[side];
        character->SetSquadID(squad);
        auto* health =
            engine::GameObject::Create("health", &object->transform())->AddComponent<HealthAbility>();
        // Large enough that bombs of 1 damage do not thin out the field, which keeps the work per
        // iteration steady.
        health->startHealth = 1e9f;
        auto* attack =
            engine::GameObject::Create("attack", &object->transform())->AddComponent<StandInAttack>();
        // 1 - side picks the opposing group: 0 gives 1 and 1 gives 0.
        attack->sides = {sides[1 - side]};
        attack->needsTarget = true;
        object->SetActive(true);
        return character;
    }

    // Registry sync, target search and area damage, in the order the frame runs them; with `completed`
    // the search is also waited for inside the frame instead of overlapping the next one.
    void Frame(int frame, bool completed) {
        Move(frame);
        world->OnUpdate();
        agressive->OnUpdate();
        Bombs();
        areaDamage->OnUpdate();
        if (completed) agressive->Complete();
    }

    // Everyone advances a little, as gameplay code would.
    void Move(int frame) {
        // The sign alternates with the frame number, so characters swing about their places and
        // the distances between the sides do not drift over a long run.
        float step = (frame % 2 ? 0.01f : -0.01f);
        for (Character* character : characters)
            character->SetPosition(character->Position() + Vector3(0, 0, step));
    }
    void Bombs() {
        // Eight bombs lie in a row at z = 10, from x = -14 to x = 14 in steps of 4, within the
        // depth of side 1. The characters passed with them are the first eight spawned, from squad
        // 0 of side 0.
        for (int bomb = 0; bomb < 8; ++bomb)
            areaDamage->AddDamage(1.0f, 3.0f, Vector3(bomb * 4.0f - 14.0f, 0, 10.0f), characters[bomb],
                                  sides[1]);
    }
};

void BattleWorldFrame(benchmark::State& state, engine::JobExecutor executor, bool completed) {
    {
        BattleWorld battle(executor);
        int frame = 0;
        for (auto _ : state) battle.Frame(frame++, completed);
        benchmark::DoNotOptimize(battle.characters.front()->Position());
    }
    // An item is one character, 2 * 49 * 9 = 882 per iteration, so the reported rate is characters
    // per second.
    state.SetItemsProcessed(state.iterations() * 2 * kSquadsPerSide * kSoldiersPerSquad);
}

// The parts of one frame on their own.
enum class Part { Sync, Search, AreaDamage };

void BattleWorldPart(benchmark::State& state, engine::JobExecutor executor, Part part) {
    {
        BattleWorld battle(executor);
        int frame = 0;
        for (auto _ : state) {
            switch (part) {
                case Part::Sync:
                    // Moving first gives the sync changed positions to pick up; the move's own
                    // cost is therefore part of this figure.
                    battle.Move(frame++);
                    battle.world->OnUpdate();
                    break;
                case Part::Search:
                    // Nobody moves here, so the positions stay the same between iterations.
                    // Without Complete the search could run on past the iteration that started it.
                    battle.agressive->OnUpdate();
                    battle.agressive->Complete();
                    break;
                case Part::AreaDamage:
                    // Bombs are added anew in each iteration, so the update has damage to work on.
                    battle.Bombs();
                    battle.areaDamage->OnUpdate();
                    break;
            }
        }
    }
}

BENCHMARK_CAPTURE(BattleWorldFrame, Serial, engine::JobExecutor::Serial, false)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldFrame, Parallel, engine::JobExecutor::Parallel, false)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// Differs from Parallel just in waiting for the search inside the frame; comparing the two shows
// what the overlap is worth.
BENCHMARK_CAPTURE(BattleWorldFrame, ParallelSearchCompletedInFrame, engine::JobExecutor::Parallel, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldPart, SyncSerial, engine::JobExecutor::Serial, Part::Sync)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldPart, SyncParallel, engine::JobExecutor::Parallel, Part::Sync)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldPart, SearchSerial, engine::JobExecutor::Serial, Part::Search)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldPart, SearchParallel, engine::JobExecutor::Parallel, Part::Search)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldPart, AreaDamageSerial, engine::JobExecutor::Serial, Part::AreaDamage)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BattleWorldPart, AreaDamageParallel, engine::JobExecutor::Parallel, Part::AreaDamage)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
