/*
 * Builds units from a blueprint. MakeUnitTemplate stores the blueprint inside a template's build
 * function, and Assemble runs on the fresh object each time the template makes a copy: the root
 * gets the Character and the agent, the other parts get child objects. Animations, clips and
 * materials are held by shared pointers, so the copies share them.
 */
#include "battle/army/unit_blueprint.h"

#include <utility>

#include "battle/army/squad_info.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/movement/move_ability.h"
#include "battle/world/character.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"

namespace Tovarin {

namespace {

// Covers the fields both attack kinds have; the concrete type is returned so that the caller can
// set what only a ranged attack has.
template <class AttackAbility>
AttackAbility* AddAttack(engine::GameObject& object, const UnitBlueprint::Attack& attack) {
    auto* ability = object.AddComponent<AttackAbility>();
    ability->damage = attack.damage;
    ability->attackRate = attack.attackRate;
    ability->attackRange = attack.attackRange;
    ability->preAttackDelay = attack.preAttackDelay;
    ability->postAttackDelay = attack.postAttackDelay;
    ability->attackAnimation = attack.attackAnimation;
    ability->attackClip = attack.attackClip;
    ability->agressableCharacters = attack.agressableCharacters;
    return ability;
}

void Assemble(const UnitBlueprint& blueprint, engine::GameObject& object) {
    // The blueprint holds the type weakly, so a type that is already gone leaves the Character
    // with a null squadInfo.
    object.AddComponent<Character>()->squadInfo = blueprint.squadInfo.lock();
    if (blueprint.agent) {
        auto* agent = object.AddComponent<engine::NavMeshAgent>();
        if (blueprint.agent->speed) agent->set_speed(*blueprint.agent->speed);
    }

    if (const auto& setup = blueprint.health) {
        auto* health = engine::GameObject::Create("Health", &object)->AddComponent<HealthAbility>();
        health->startHealth = setup->startHealth;
        health->defense = setup->defense;
        health->deathAnimation = setup->deathAnimation;
        health->hitClip = setup->hitClip;
        health->deathClip = setup->deathClip;
    }

    if (const auto& setup = blueprint.model) {
        engine::GameObject* model = engine::GameObject::Create("Model", &object);
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        if (setup->material) renderer->set_sharedMaterial(setup->material);
        auto* animator = model->AddComponent<AnimatorAbility>();
        animator->animatorType = setup->animatorType;
        animator->animations = setup->animations;
    }

    if (const auto& setup = blueprint.move)
        engine::GameObject::Create("Move", &object)->AddComponent<MoveAbility>()->runAnimation =
            setup->runAnimation;

    if (const auto& setup = blueprint.attack) {
        engine::GameObject* attackObject = engine::GameObject::Create("Attack", &object);
        if (setup->kind == UnitBlueprint::AttackKind::Melee) {
            AddAttack<MeleeAttackAbility>(*attackObject, *setup);
        } else {
            auto* ranged = AddAttack<RangeAttackAbility>(*attackObject, *setup);
            ranged->arrowTemplate = setup->projectile;
            // Without a height no ShotPoint is made and arrowSpawnPosition keeps the ability's own
            // default.
            if (setup->shotHeight) {
                // A child of the unit, not of the Attack object, so the height is measured from
                // the unit's origin.
                engine::GameObject* muzzle = engine::GameObject::Create("ShotPoint", &object);
                muzzle->transform().set_localPosition(engine::Vector3{0, *setup->shotHeight, 0});
                ranged->arrowSpawnPosition = &muzzle->transform();
            }
        }
    }

    if (!blueprint.deathEffects.empty())
        engine::GameObject::Create("DeathEffect", &object)->AddComponent<DeathWithEffect>()->effectSetups =
            blueprint.deathEffects;

    // Made last, so the other parts already exist; each build function receives its own child, not
    // the unit. It must be set, as calling an empty std::function throws.
    for (const UnitBlueprint::Child& child : blueprint.children)
        child.build(*engine::GameObject::Create(child.name, &object));
}

}  // namespace

engine::Template MakeUnitTemplate(UnitBlueprint blueprint) {
    // Copied first because the blueprint is moved into the lambda within the same call, and the
    // order in which arguments are evaluated is not fixed.
    std::string name = blueprint.name;
    return engine::Template(std::move(name), [blueprint = std::move(blueprint)](engine::GameObject& object) {
        Assemble(blueprint, object);
    });
}

}  // namespace Tovarin
