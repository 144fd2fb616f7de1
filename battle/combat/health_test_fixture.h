/*
 * Sets up and drives a small battle for tests and records what a health ability reports.
 * CombatWorld registers the types, starts a player, builds a battlefield with two sides and makes
 * soldier templates from a SoldierSetup. Spawn takes a pooled copy and steps a frame so that it is
 * ready to use; after that time moves only through Step, in frames of kFrame. HealthEvents
 * subscribes to one health ability and writes its events down as text, in the order they are
 * raised.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): a battle world with the character
// registry, the area damage system, two sides and pooled soldiers whose abilities the tests choose.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/battlefield_builder.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/death_with_effect.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/register_battle_combat_types.h"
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
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin::combat_test {

// A quarter second is exact in binary, so delays end on known frames.
constexpr float kFrame = 0.25f;

// The types registered; runs before the world's Player.
struct CombatTestTypes {
    // Runs again for each CombatWorld, so both registrations have to cope with being repeated in
    // one process.
    CombatTestTypes() {
        RegisterBattleCombatTypes();
        RegisterBattleTestingTypes();
    }
};

inline CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

// What a soldier template carries.
struct SoldierSetup {
    // Tests name these fields in braces, as in {.defense = 5}. Such initializers must follow the
    // order of declaration, so moving fields can break calls that name more than one.
    float startHealth = 100;
    float defense = 0;
    bool animator = true;
    bool baseAnimation = true;  // else the animator has no animations at all
    bool attack = true;
    bool agent = true;
    bool deathWithEffect = false;
    std::vector<DeathWithEffect::EffectSetup> effectSetups{};
};

// A whole battle world; several can be made one after another in one test.
class CombatWorld {
  public:
    static constexpr float kIdleLength = 0.5f;
    static constexpr float kDeathLength = 1.0f;

    // Members are initialized in the order they are declared: types, then the player, then sides
    // and animations. The body can therefore rely on all of them.
    explicit CombatWorld(engine::JobExecutor executor = engine::JobExecutor::Serial)
        : player(std::make_unique<engine::Player>(engine::PlayerOptions{.jobExecutor = executor})) {
        BattlefieldOptions options;
        // Starts from no optional parts and turns on area damage alone, so other battlefield
        // systems do not interfere with the results.
        options.parts = BattlefieldParts::None();
        options.parts.areaDamage = true;
        Battlefield field = BuildBattlefield({playerSide, enemySide}, options);
        world = field.characters;
        area = field.areaDamage;

        idle->slice.duration = kIdleLength;
        idle->slice.loop = true;
        // The type links the two halves of a soldier: the health ability is given deathType, the
        // animator the animations, and the animation carrying that type is the one shown on death.
        idle->type = idleType;
        death->slice.duration = kDeathLength;
        death->type = deathType;
    }
    // Done in the body because members are destroyed in reverse order: otherwise the sides and
    // animations, declared after the player, would let go of their objects before the shutdown
    // runs.
    ~CombatWorld() {
        // The player's shutdown destroys the pool, which stops it; the next world starts clean.
        player.reset();
    }

    engine::Template SoldierTemplate(const SoldierSetup& setup, const std::string& name = "Soldier") {
        SoldierBuilder soldier(name);
        if (!setup.agent) soldier.NoAgent();
        soldier.Health(setup.startHealth, setup.defense, deathType);
        if (setup.animator)
            soldier.Model(setup.baseAnimation ? SoldierBuilder::AnimationList{idle, death}
                                              : SoldierBuilder::AnimationList{});
        if (setup.attack) soldier.AttackStandIn();
        if (setup.deathWithEffect)
            soldier.Child("DeathEffect", [effects = setup.effectSetups](engine::GameObject& object) {
                // The effects are captured by value, so the builder does not depend on the
                // caller's setup staying alive.
                object.AddComponent<DeathWithEffect>()->effectSetups = effects;
            });
        return soldier.Build();
    }

    // A pooled copy on `side` at `position`, initialized (and so registered) by the end of the frame.
    Character* Spawn(const engine::Template& soldier, const CharactersGroupPtr& side,
                     engine::Vector3 position) {
        Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
            soldier, nullptr, position, engine::Quaternion::identity);
        // The side must be set before the step, because the character is registered during that
        // frame. The step moves the whole world on by 0.25 s, units spawned earlier included.
        character->group = side;
        Step();
        return character;
    }

    static HealthAbility* HealthOf(Character* character) { return character->GetAbility<HealthAbility>(); }
    bool InSlot(const Character* character) const {
        // The range is tested first, so an ID outside the slots never indexes the arrays. The
        // pointer is compared as well as the flag, since a freed slot may be taken by another
        // character.
        int slot = character->ID.value;
        return slot >= 0 && slot < world->SlotCount() && world->existingCharacters[slot] &&
               world->characters[slot] == character;
    }

    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    // Must stay above player, so that the types are registered before the player is made.
    CombatTestTypes types;
    std::unique_ptr<engine::Player> player;
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    std::shared_ptr<CharacterAnimationType> idleType = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> deathType = std::make_shared<CharacterAnimationType>("Death");
    std::shared_ptr<CharacterAnimation> idle = std::make_shared<CharacterAnimation>("Idle");
    std::shared_ptr<CharacterAnimation> death = std::make_shared<CharacterAnimation>("Death");
    // Filled in by the constructor body and not owned here; do not use either pointer once the
    // player has been reset.
    CharacterSystem* world = nullptr;
    AreaDamageSystem* area = nullptr;
};

// Every event of one health ability, in order.
class HealthEvents {
  public:
    // Records from construction on; earlier events are not seen. Killed, Damaged and Healed are
    // written with the amount they carry, Changed with the health at that moment, so a lethal hit
    // of 150 reads "Killed 150", "Damaged 150", "Changed 0".
    explicit HealthEvents(HealthAbility* health) {
        connections = {
            health->Killed.Add([this](HealthAbility*, Damage hit) { Record("Killed", hit.damage); }),
            health->Damaged.Add([this](HealthAbility*, Damage hit) {
                Record("Damaged", hit.damage);
                hits.push_back(hit);
            }),
            health->Healed.Add([this](HealthAbility*, Heal heal) { Record("Healed", heal.heal); }),
            health->Changed.Add([this](HealthAbility* h) { Record("Changed", h->Health()); }),
        };
    }
    // The handlers hold a pointer to this recorder and the ability can outlive it, so they must be
    // removed here.
    ~HealthEvents() {
        for (engine::Connection& connection : connections) connection.Disconnect();
    }
    // A copy would share the connections, while the handlers would go on writing to the original.
    HealthEvents(const HealthEvents&) = delete;
    HealthEvents& operator=(const HealthEvents&) = delete;

    std::vector<std::string> trace;
    // Filled by Damaged alone, so a lethal hit appears once although Killed carries it too.
    std::vector<Damage> hits;

  private:
    std::vector<engine::Connection> connections;
    void Record(const char* what, float value) { trace.push_back(std::string(what) + " " + Text(value)); }
    // Cuts zeros from the end, then a bare point: "100.000000" becomes "100." and then "100", and
    // "12.500000" becomes "12.5". The zeros of 100 itself stay, because the cut stops at the
    // point.
    static std::string Text(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
};

}  // namespace Tovarin::combat_test
