#include "scenes/unit_templates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/animation/animator_ability.h"
#include "battle/combat/arrow.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/bomb.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/movement/move_ability.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/localization/localization.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace Tovarin {

namespace {

using AnimationList = std::vector<std::shared_ptr<const CharacterAnimation>>;
using AnimationTypePtr = std::shared_ptr<const CharacterAnimationType>;

// Projectiles leave from about chest height.
constexpr float kShotHeight = 1;

// The model's animations with the kinds the unit uses first, base (idle) first of all.
AnimationList OrderedAnimations(const AnimationContent::Model& model, const AnimationContent& animations) {
    AnimationList ordered;
    for (const char* kind : {"Idle", "Run", "Attack", "Death", "Victory"}) {
        AnimationTypePtr type = animations.FindType(kind);
        for (const auto& animation : model.animations)
            if (type && animation->type == type) ordered.push_back(animation);
    }
    for (const auto& animation : model.animations)
        if (std::find(ordered.begin(), ordered.end(), animation) == ordered.end())
            ordered.push_back(animation);
    return ordered;
}

engine::Template ProjectileTemplate(const ArmyContent::UnitType& type) {
    const std::string& name = type.info->name();
    if (type.attack.kind == ArmyContent::AttackKind::Arrow) {
        return engine::Template(name + "Arrow", [](engine::GameObject& object) {
            object.AddComponent<Ballistic>();
            object.AddComponent<Arrow>();
        });
    }
    engine::Template explosion(name + "Explosion", [](engine::GameObject& object) {
        object.AddComponent<engine::ParticleSystem>();
    });
    float blastRadius = type.attack.blastRadius;
    return engine::Template(name + "Bomb", [explosion, blastRadius](engine::GameObject& object) {
        object.AddComponent<Ballistic>();
        Bomb* bomb = object.AddComponent<Bomb>();
        bomb->range = blastRadius;
        bomb->explosionTemplate = explosion;
    });
}

}  // namespace

engine::Template MakeUnitTemplate(const ArmyContent::UnitType& type, const AnimationContent& animations) {
    const AnimationContent::Model& model = animations.GetModel(type.model);
    AnimationList unitAnimations = OrderedAnimations(model, animations);
    AnimatorAbility::AnimatorType animatorType = model.animatorType;
    AnimationTypePtr run = animations.FindType("Run");
    AnimationTypePtr attackKind = animations.FindType("Attack");
    AnimationTypePtr death = animations.FindType("Death");
    engine::Template projectile;
    if (type.attack.kind != ArmyContent::AttackKind::Melee) projectile = ProjectileTemplate(type);
    // Weak: the asset holds this template, and a strong hold back would keep both alive for ever.
    std::weak_ptr<const SquadInfo> squadInfo = type.info;
    UnitStats stats = type.info->unitStats;
    ArmyContent::Attack attack = type.attack;
    float moveSpeed = type.moveSpeed;

    return engine::Template(type.info->name(), [=](engine::GameObject& object) {
        auto* character = object.AddComponent<Character>();
        character->squadInfo = squadInfo.lock();
        object.AddComponent<engine::NavMeshAgent>()->set_speed(moveSpeed);

        auto* health = engine::GameObject::Create("Health", &object)->AddComponent<HealthAbility>();
        health->startHealth = static_cast<float>(stats.health);
        health->defense = static_cast<float>(stats.defense);
        health->deathAnimation = death;

        engine::GameObject* modelObject = engine::GameObject::Create("Model", &object);
        modelObject->AddComponent<engine::MeshRenderer>();
        auto* animator = modelObject->AddComponent<AnimatorAbility>();
        animator->animatorType = animatorType;
        animator->animations = unitAnimations;

        engine::GameObject::Create("Move", &object)->AddComponent<MoveAbility>()->runAnimation = run;

        engine::GameObject* attackObject = engine::GameObject::Create("Attack", &object);
        // Both attack kinds carry the same stats and timings.
        auto setUp = [&](auto* ability) {
            ability->damage = static_cast<float>(stats.damage);
            ability->attackRate = stats.attackSpeed;
            ability->attackRange = attack.range;
            ability->preAttackDelay = attack.preAttackDelay;
            ability->postAttackDelay = attack.postAttackDelay;
            ability->attackAnimation = attackKind;
        };
        if (attack.kind == ArmyContent::AttackKind::Melee) {
            setUp(attackObject->AddComponent<MeleeAttackAbility>());
        } else {
            auto* ranged = attackObject->AddComponent<RangeAttackAbility>();
            setUp(ranged);
            ranged->arrowTemplate = projectile;
            engine::GameObject* muzzle = engine::GameObject::Create("ShotPoint", &object);
            muzzle->transform().set_localPosition(engine::Vector3{0, kShotHeight, 0});
            ranged->arrowSpawnPosition = &muzzle->transform();
        }
    });
}

void BuildUnitTemplates(const ArmyContent& army, const AnimationContent& animations) {
    for (const std::vector<ArmyContent::UnitType>* list : {&army.troops(), &army.heroes()})
        for (const ArmyContent::UnitType& type : *list)
            type.info->template_ = MakeUnitTemplate(type, animations);
}

ArmyContent LoadArmy(const AnimationContent& animations, engine::Localization& table) {
    ArmyContent army = ArmyContent::LoadDefault(animations);
    BuildUnitTemplates(army, animations);
    army.EnableAll(table);
    return army;
}

}  // namespace Tovarin
