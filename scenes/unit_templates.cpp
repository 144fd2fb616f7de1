#include "scenes/unit_templates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/unit_blueprint.h"
#include "battle/combat/arrow.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/bomb.h"
#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/render/particle_system.h"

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
    const UnitStats& stats = type.info->unitStats;
    UnitBlueprint unit;
    unit.name = type.info->name();
    unit.squadInfo = type.info;
    unit.agent = UnitBlueprint::Agent{type.moveSpeed};
    unit.health = UnitBlueprint::Health{static_cast<float>(stats.health), static_cast<float>(stats.defense),
                                        animations.FindType("Death")};
    // Clip models do not sample the atlas.
    std::shared_ptr<engine::Material> material;
    if (model.animatorType == AnimatorAbility::AnimatorType::TextureSlice)
        material = animations.AtlasMaterial();
    unit.model = UnitBlueprint::Model{model.animatorType, OrderedAnimations(model, animations), material};
    unit.move = UnitBlueprint::Move{animations.FindType("Run")};

    UnitBlueprint::Attack attack;
    attack.damage = static_cast<float>(stats.damage);
    attack.attackRate = stats.attackSpeed;
    attack.attackRange = type.attack.range;
    attack.preAttackDelay = type.attack.preAttackDelay;
    attack.postAttackDelay = type.attack.postAttackDelay;
    attack.attackAnimation = animations.FindType("Attack");
    if (type.attack.kind != ArmyContent::AttackKind::Melee) {
        attack.kind = UnitBlueprint::AttackKind::Ranged;
        attack.projectile = ProjectileTemplate(type);
        attack.shotHeight = kShotHeight;
    }
    unit.attack = std::move(attack);
    return MakeUnitTemplate(std::move(unit));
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
