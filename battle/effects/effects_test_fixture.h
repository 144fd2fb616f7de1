/*
 * Builds a small battle world for each test and supplies the templates, spawning and lookups the
 * effect tests share. The constructor turns the two sides into a battlefield, starts the passive
 * system and fills in the animations. A test then makes a template, gets a unit from Spawn, adds
 * effects to it and advances game time with Step. The static lookups read the unit's parts and
 * shader values back for the checks.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): a battle world with the character
// registry and the passive system, pooled soldiers (agent, health, model with animator, a stand-in
// attack) and the effect templates casters would author.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/battlefield_builder.h"
#include "battle/combat/damage.h"
#include "battle/combat/health_ability.h"
#include "battle/effects/color_effect_ability.h"
#include "battle/effects/medusa_stun_effect_ability.h"
#include "battle/effects/register_battle_effects_types.h"
#include "battle/effects/sheep_effect_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/soldier_builder.h"
#include "battle/testing/stand_in_attack.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "battle/world/characters_group.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector4.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin::effects_test {

// A quarter second is exact in binary, so effects end on known frames.
constexpr float kFrame = 0.25f;

// The types registered; runs before the world's Player.
struct EffectsTestTypes {
    // Work done in a constructor, so that a plain member can run it ahead of the members declared
    // after it.
    EffectsTestTypes() {
        RegisterBattleEffectsTypes();
        RegisterBattleTestingTypes();
    }
};

inline CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

// Property blocks are read back as vectors, so expected colours are converted to match: blue
// becomes (0, 0, 1, 0.75).
inline engine::Vector4 Vec(engine::Color color) {
    return engine::Vector4(color.r, color.g, color.b, color.a);
}

class EffectsTest : public ::testing::Test {
  protected:
    static constexpr float kIdleLength = 0.5f;
    static constexpr float kDeathLength = 1.0f;
    // The components of both colours are exact in binary, so a tint read back can be compared
    // without a tolerance. Their alpha isn't zero, which keeps them apart from noTint.
    const engine::Color red{1, 0, 0, 0.5f};
    const engine::Color blue{0, 0, 1, 0.75f};
    const engine::Vector4 noTint{0, 0, 0, 0};

    EffectsTest() {
        // Only the character registry is kept from the battlefield. The two sides exist by now,
        // because members are initialized before the constructor's body runs.
        world = BuildBattlefield({playerSide, enemySide}, BattlefieldOptions(BattlefieldParts::None()))
                    .characters;
        // Timed effects such as the sheep check their end in PassiveAct, which the passive system
        // drives.
        UnitFramework::PassiveSystem::InitializeOnLoad();

        idle->type = idleType;
        idle->slice = {0, 0.0625f, kIdleLength, true, 0.5f, 0.5625f, 0.25f};
        death->type = deathType;
        death->slice = {0.125f, 0.1875f, kDeathLength, false, 0.625f, 0.6875f, 0.25f};
    }

    // Health on "Health", the model (renderer and animator) on "Model", the attack on "Attack".
    engine::Template SoldierTemplate(bool withAnimator = true) {
        SoldierBuilder soldier;
        soldier.Health(100, 0, deathType);
        // Without a model the unit has no animator, so RendererOf, ShaderVector and Tint must not
        // be used on it.
        if (withAnimator) soldier.Model({idle, death});
        return soldier.AttackStandIn().Build();
    }

    // A model to give a unit at run time.
    engine::Template ModelTemplate() {
        // A local copy, so the builder holds the animation itself; naming the member inside it
        // would capture the fixture's pointer instead.
        auto idleAnimation = idle;
        return engine::Template("LateModel", [=](engine::GameObject& object) {
            object.AddComponent<engine::MeshRenderer>();
            object.AddComponent<AnimatorAbility>()->animations = {idleAnimation};
        });
    }

    // The type parameter lets a test build a stun subclass, such as the medusa stun, with the same
    // values. The name matters where two templates need telling apart.
    template <class Stun = StunEffectAbility>
    engine::Template StunTemplate(float stunTime, engine::Color color, const std::string& name = "Stun") {
        return engine::Template(name, [=](engine::GameObject& object) {
            auto* stun = object.AddComponent<Stun>();
            stun->stunTime = stunTime;
            stun->effectColor = color;
        });
    }

    // The sheep model on the child "Sheep"; the puffs it makes are recorded in `puffs`.
    engine::Template SheepTemplate(float effectTime = 5) {
        // The builder keeps a pointer to the fixture's list, so the template must not be used
        // after the test. It runs for each puff made: a sheep that has started and ended leaves
        // two entries. The entries turn null as the puffs are destroyed, which lets a test check
        // how long they stand.
        auto* made = &puffs;
        engine::Template puff("Puff", [made](engine::GameObject& object) { made->emplace_back(&object); });
        return engine::Template("Sheep", [=](engine::GameObject& object) {
            auto* sheep = object.AddComponent<SheepEffectAbility>();
            sheep->effectTime = effectTime;
            // Created under the effect's own object, so it is switched and destroyed together with
            // it.
            engine::GameObject* model = engine::GameObject::Create("SheepModel", &object);
            model->AddComponent<engine::MeshRenderer>();
            sheep->model = model;
            sheep->effectTemplate = puff;
        });
    }

    // A pooled soldier at `position`, initialized by the end of the frame.
    Character* Spawn(const engine::Template& soldier, engine::Vector3 position = engine::Vector3(2, 0, 3)) {
        // The unit joins the enemy side before the frame is stepped, so it has its group while it
        // initializes. The step also moves game time on by a quarter second before the caller gets
        // the unit.
        Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
            soldier, nullptr, position, engine::Quaternion::identity);
        character->group = enemySide;
        Step();
        return character;
    }

    // Four frames make one second, so Step(20) is exactly five.
    void Step(int frames = 1) { player.StepFrames(frames, kFrame); }

    static engine::NavMeshAgent* AgentOf(Character* unit) {
        return unit->GetComponent<engine::NavMeshAgent>();
    }
    static StandInAttack* AttackOf(Character* unit) { return unit->GetAbility<StandInAttack>(); }
    static AnimatorAbility* AnimatorOf(Character* unit) { return unit->GetAbility<AnimatorAbility>(); }
    static HealthAbility* HealthOf(Character* unit) { return unit->GetAbility<HealthAbility>(); }
    // Needs a unit with an animator, and returns null if that animator has no renderer.
    static engine::Renderer* RendererOf(Character* unit) { return AnimatorOf(unit)->MeshRenderer(); }
    static engine::Vector4 ShaderVector(Character* unit, const char* name) {
        // Filled from the renderer at each call, so the result is a snapshot: read it again after
        // a change.
        engine::MaterialPropertyBlock block;
        RendererOf(unit)->GetPropertyBlock(block);
        return block.GetVector(name);
    }
    static engine::Vector4 Tint(Character* unit) { return ShaderVector(unit, "_BlendColor"); }
    // Cast to float just as the sheep casts its start time, so the two can be compared exactly.
    static float Now() { return static_cast<float>(engine::Time::time()); }

    // Members are constructed in the order they are declared: the types must be registered before
    // the player below comes up, so keep this one ahead of it.
    EffectsTestTypes types;
    engine::Player player;
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    std::shared_ptr<CharacterAnimationType> idleType = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> deathType = std::make_shared<CharacterAnimationType>("Death");
    std::shared_ptr<CharacterAnimation> idle = std::make_shared<CharacterAnimation>("Idle");
    std::shared_ptr<CharacterAnimation> death = std::make_shared<CharacterAnimation>("Death");
    // Points at the registry the constructor's battlefield returned; the fixture doesn't delete
    // it.
    CharacterSystem* world = nullptr;
    std::vector<engine::Ref<engine::GameObject>> puffs;
};

}  // namespace Tovarin::effects_test
