/*
 * Runs a real battle frame by frame so that ultimates can be cast and their results read back.
 * Soldier and Hero describe units, and Spawn turns such a template into a pooled character with a
 * side, a squad and targets. Cast then starts the war if need be, waits out the cooldown and
 * triggers the ultimate. Results show up in `effects` and `casts`, or in a unit's health and stun
 * state. Spawning, starting the war and casting may all step frames, so time passes between the
 * calls of a test.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): a battle world with the registry,
// area damage, projectiles and the war, soldiers with a stand-in attack, and heroes carrying one ultimate.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/battlefield_builder.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/effects/medusa_stun_effect_ability.h"
#include "battle/effects/sheep_effect_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/area_ultimates.h"
#include "battle/heroes/auto_launch_hero_ability.h"
#include "battle/heroes/hero_ability.h"
#include "battle/heroes/register_battle_heroes_types.h"
#include "battle/team/register_battle_team_types.h"
#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/soldier_builder.h"
#include "battle/testing/stand_in_attack.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin::heroes_test {

// A quarter second is exact in binary, so cooldowns end on known frames.
constexpr float kFrame = 0.25f;

// Does its work in the constructor, so merely holding a member of this type registers the
// component types.
struct HeroesTestTypes {
    HeroesTestTypes() {
        RegisterBattleHeroesTypes();
        // The summoning ultimates find the rally flag.
        RegisterBattleTeamTypes();
        RegisterBattleTestingTypes();
    }
};

// Each call makes a distinct side. Sides are compared by pointer, in Spawn as in
// HeroAbility::IsPlayersHero, so the name does not identify one.
inline CharactersGroupPtr MakeSide(const std::string& name, engine::Color color = {}) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    group->color = color;
    return group;
}

// GoogleTest builds a new object for each test, so the world is rebuilt and `effects` and `casts`
// start empty each time.
class HeroesTest : public ::testing::Test {
  protected:
    HeroesTest() {
        // Starts from nothing and switches on just the parts the ultimates need.
        BattlefieldParts parts = BattlefieldParts::None();
        parts.war = true;
        parts.areaDamage = true;
        parts.ballistics = true;
        Battlefield field =
            BuildBattlefield(BattlefieldAssets(playerSide, enemySide), BattlefieldOptions(parts));
        world = field.characters;
        war = field.war;
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        idle->type = idleType;
        idle->slice = {0, 0.0625f, 0.5f, true, 0, 0, 0};
        // The link between a hero and its animation: Hero gives ultaType to the ability, and
        // UseHeroAbility looks up the animation of that type on the model, which Soldier equips
        // with `ulta`.
        ulta->type = ultaType;
        ulta->slice = {0.125f, 0.1875f, 1.0f, false, 0, 0, 0};
    }
    // The time scale is global. Resetting it here also covers a test that changed it and then
    // stopped at a failed assertion.
    ~HeroesTest() override { engine::Time::setTimeScale(1); }

    // A soldier; `extra` adds a child (the hero's ability) when given.
    // A soldier (a melee attack of `meleeDamage` instead of the stand-in when above 0); `extra` adds a
    // child (the hero's ability) when given.
    engine::Template Soldier(std::function<void(engine::GameObject&)> extra = nullptr,
                             float meleeDamage = 0) {
        SoldierBuilder soldier;
        // Health 100 with defence 5, so a melee hit of 20 takes 15. Tests that measure lost health
        // count down from this 100.
        soldier.Health(100, 5).Model({idle, ulta});
        if (meleeDamage > 0) {
            UnitBlueprint::Attack attack;
            attack.damage = meleeDamage;
            soldier.Attack(attack);
        } else {
            soldier.AttackStandIn();
        }
        if (extra) soldier.Child("Hero", std::move(extra));
        return soldier.Build();
    }

    // A hero carrying a T set up by `setup`, and the auto-launch when `autoLaunch`.
    template <class T>
    engine::Template Hero(std::function<void(T&)> setup = nullptr, bool autoLaunch = false,
                          float meleeDamage = 0) {
        // A local copy for the lambda below: naming the member there would capture `this` and tie
        // the template to the fixture's lifetime.
        auto type = ultaType;
        return Soldier(
            [=](engine::GameObject& object) {
                T* ability = object.AddComponent<T>();
                ability->ultaAnimation = type;
                // Runs after the animation is assigned, so a test's setup can still replace it.
                if (setup) setup(*ability);
                if (autoLaunch) object.AddComponent<AutoLaunchHeroAbility>();
            },
            meleeDamage);
    }

    // A pooled copy on `side` attacking the other side, initialized by the end of the frame.
    Character* Spawn(const engine::Template& unit, const CharactersGroupPtr& side,
                     engine::Vector3 position = {}, int squad = -1) {
        Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
            unit, nullptr, position, engine::Quaternion::identity);
        // Side, squad and targets must be in place before the Step below, during which the
        // character is initialized: HeroAbility::Initialize already reads the group to colour the
        // glow.
        character->group = side;
        character->SetSquadID(squad);
        character->GetAbility<IAgressiveAbility>()->SetAgressableGroups(
            {side == playerSide ? enemySide : playerSide});
        // Costs a quarter second of game time at normal speed, which counts against a cooldown
        // when the war is already running.
        Step();
        return character;
    }
    template <class T>
    static T* HeroOf(Character* unit) {
        return unit->GetAbility<T>();
    }

    // Starts the war and casts once the hero is ready.
    void Cast(Character* hero) {
        // Expects a hero from SpawnHero, whose listener does the counting checked at the end. With
        // a cooldown of 100 the war's start leaves 50 seconds, so frame 200 lands on the end and
        // the cast comes on frame 201.
        auto* ability = HeroOf<HeroAbility>(hero);
        if (!war->IsWarRunning()) StartWar();
        while (ability->NormalizedCooldown() > 0 || !(ability->CooldownEnd() < Now())) Step();
        // UseHeroAbility returns silently when it refuses, so the counter is the proof that a cast
        // took place. A failed assertion leaves only this helper; the calling test carries on.
        int before = casts;
        ability->UseHeroAbility();
        ASSERT_EQ(casts, before + 1);
    }
    // A hero of the player's side whose casts are counted in `casts`.
    template <class T>
    Character* SpawnHero(std::function<void(T&)> setup, engine::Vector3 position = {},
                         float meleeDamage = 0) {
        // Made without the auto-launch, so the test alone decides when the hero casts.
        Character* hero = Spawn(Hero<T>(std::move(setup), false, meleeDamage), playerSide, position);
        HeroOf<HeroAbility>(hero)->HeroAbilityEvent.Add([this](HeroAbility*) { ++casts; });
        return hero;
    }

    // The default of 100 seconds is 400 frames at normal speed, long enough for a stun to outlast
    // a few steps after the cast.
    engine::Template StunTemplate(float stunTime = 100) {
        return engine::Template("Stun", [=](engine::GameObject& object) {
            object.AddComponent<StunEffectAbility>()->stunTime = stunTime;
        });
    }
    engine::Template MedusaStunTemplate(float stunTime = 100) {
        return engine::Template("MedusaStun", [=](engine::GameObject& object) {
            object.AddComponent<MedusaStunEffectAbility>()->stunTime = stunTime;
        });
    }
    engine::Template SheepTemplate(float effectTime = 100) {
        return engine::Template("Sheep", [=](engine::GameObject& object) {
            auto* sheep = object.AddComponent<SheepEffectAbility>();
            sheep->effectTime = effectTime;
            engine::GameObject* model = engine::GameObject::Create("SheepModel", &object);
            model->AddComponent<engine::MeshRenderer>();
            sheep->model = model;
        });
    }
    // Effects made by the ultimates are counted here.
    engine::Template EffectTemplate() {
        // The template keeps a pointer to the list, so it must not be instantiated once the
        // fixture is gone. Entries stay after their object is destroyed, which makes the size a
        // count of effects ever made.
        auto* made = &effects;
        return engine::Template("Effect",
                                [made](engine::GameObject& object) { made->emplace_back(&object); });
    }

    void StartWar() {
        war->StartWar();
        // On return the clock is one frame past the start, so a wait of 2.5 seconds has 2.25 left.
        Step();
    }
    // kFrame is real time; the time scale multiplies it, so at scale 2 a frame moves game time by
    // 0.5.
    void Step(int frames = 1) { player.StepFrames(frames, kFrame); }
    static float Now() { return static_cast<float>(engine::Time::time()); }
    static HealthAbility* HealthOf(Character* unit) { return unit->GetAbility<HealthAbility>(); }
    static bool Stunned(Character* unit) {
        auto* stun = unit->GetAbility<StunEffectAbility>();
        // A unit that never had a stun and one whose stun is no longer active both count as not
        // stunned.
        return stun && stun->IsActive();
    }

    // Declared first because members are built in this order: types are registered before the
    // player exists, and the sides and animations exist before the constructor body uses them.
    HeroesTestTypes types;
    engine::Player player;
    CharactersGroupPtr playerSide = MakeSide("Player", engine::Color(0, 0, 1, 1));
    CharactersGroupPtr enemySide = MakeSide("Enemy", engine::Color(1, 0, 0, 1));
    std::shared_ptr<CharacterAnimationType> idleType = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> ultaType = std::make_shared<CharacterAnimationType>("Ulta");
    std::shared_ptr<CharacterAnimation> idle = std::make_shared<CharacterAnimation>("Idle");
    std::shared_ptr<CharacterAnimation> ulta = std::make_shared<CharacterAnimation>("Ulta");
    CharacterSystem* world = nullptr;
    WarManager* war = nullptr;
    std::vector<engine::Ref<engine::GameObject>> effects;
    int casts = 0;
};

}  // namespace Tovarin::heroes_test
