#pragma once

// Test support only (included by the *_test.cpp files of this folder): the world registry, soldiers with
// an agent, a stand-in navigating ability and optionally a move ability and a model, and a stopwatch
// clock the tests move by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/battlefield_builder.h"
#include "battle/combat/i_navigation_targeter.h"
#include "battle/movement/move_ability.h"
#include "battle/movement/navigation_system.h"
#include "battle/movement/register_battle_movement_types.h"
#include "battle/testing/soldier_builder.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin::movement_test {

// A quarter second is exact in binary.
constexpr float kFrame = 0.25f;

// A stand-in for an attack: the test says whether it has a target and where; it counts the reads of
// the target, which the navigation system makes exactly when it sends the unit there.
class TestTargeter : public UnitFramework::Ability<Character>, public virtual INavigationTargeter {
  public:
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
    bool HasNavigationTarget() const override { return hasTarget; }
    engine::Vector3 GetNavigationTarget() const override {
        ++reads;
        return target;
    }

    bool hasTarget = true;
    engine::Vector3 target;
    mutable int reads = 0;
};

// The types registered; runs before the fixture's Player.
struct MovementTestTypes {
    MovementTestTypes() {
        RegisterBattleMovementTypes();
        UnitFramework::RegisterAbilityType<TestTargeter, UnitFramework::Ability<Character>,
                                           INavigationTargeter>();
    }
};

// What a soldier template carries.
struct SoldierSetup {
    bool agent = true;
    bool targeter = true;
    bool move = false;
    bool animator = false;
};

class MovementTest : public ::testing::Test {
  protected:
    MovementTest() {
        BuildBattlefield({}, BattlefieldOptions(BattlefieldParts::None()));
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        idle->type = idleType;
        idle->slice.duration = 1.0f;
        idle->slice.loop = true;
        run->type = runType;
        run->slice.duration = 0.5f;
        run->slice.loop = true;
    }

    // The navigation system, created now with this budget; it initializes with the next frame.
    NavigationSystem* MakeNavigation(float budgetMs = 0.5f) {
        engine::GameObject* object = engine::GameObject::Create("NavigationSystem");
        object->SetActive(false);
        NavigationSystem* system = object->AddComponent<NavigationSystem>();
        system->timeBudgetMs = budgetMs;
        object->SetActive(true);
        return system;
    }

    engine::Template SoldierTemplate(const SoldierSetup& setup) {
        SoldierBuilder soldier;
        if (!setup.agent) soldier.NoAgent();
        if (setup.animator) soldier.Model({idle, run});
        if (setup.move) soldier.Move(runType);
        if (setup.targeter) soldier.Child<TestTargeter>("Navigation");
        return soldier.Build();
    }

    // `count` soldiers standing in a row along x, initialized by the end of the frame this runs.
    std::vector<Character*> Spawn(int count, const SoldierSetup& setup = {}) {
        engine::Template soldier = SoldierTemplate(setup);
        std::vector<Character*> made;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = soldier.Instantiate();
            object->transform().set_position(engine::Vector3(static_cast<float>(i), 0, 0));
            made.push_back(object->GetComponent<Character>());
        }
        player.Step(kFrame);
        return made;
    }

    static TestTargeter* TargeterOf(Character* soldier) { return soldier->GetAbility<TestTargeter>(); }
    static MoveAbility* MoveOf(Character* soldier) { return soldier->GetAbility<MoveAbility>(); }
    static AnimatorAbility* AnimatorOf(Character* soldier) { return soldier->GetAbility<AnimatorAbility>(); }
    static engine::NavMeshAgent* AgentOf(Character* soldier) {
        return soldier->gameObject().GetComponent<engine::NavMeshAgent>();
    }

    MovementTestTypes types;
    engine::ManualStopwatchClock clock;
    engine::ScopedStopwatchClock clockScope{clock};
    engine::Player player;
    std::shared_ptr<CharacterAnimationType> idleType = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> runType = std::make_shared<CharacterAnimationType>("Run");
    std::shared_ptr<CharacterAnimation> idle = std::make_shared<CharacterAnimation>("Idle");
    std::shared_ptr<CharacterAnimation> run = std::make_shared<CharacterAnimation>("Run");
};

}  // namespace Tovarin::movement_test
