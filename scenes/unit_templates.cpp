/*
 * Turns the army content into the templates that units are instantiated from. LoadArmy loads the
 * content, has a template built for each summon, troop and hero, and then enables the army. For
 * one type, MakeUnitTemplate fills a blueprint part by part, adds the hero's ultimate and the
 * skill as children, and passes the blueprint on to the overload that makes the template. Names of
 * animations and sounds are resolved along the way, so an unknown sound group stops the loading.
 * The finished template is stored on the type's shared info, where other units can take it from,
 * which makes the build order matter.
 */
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
#include "battle/effects/medusa_stun_effect_ability.h"
#include "battle/effects/sheep_effect_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/heroes/area_ultimates.h"
#include "battle/heroes/chain_ultimates.h"
#include "battle/heroes/summon_ultimates.h"
#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/math/animation_curve.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "scenes/unit_skills.h"
#include "shell/audio/audio_content.h"

namespace Tovarin {

namespace {

using AnimationList = std::vector<std::shared_ptr<const CharacterAnimation>>;
using AnimationTypePtr = std::shared_ptr<const CharacterAnimationType>;

// Projectiles leave from about chest height.
constexpr float kShotHeight = 1;

// The model's animations with the kinds the unit uses first, base (idle) first of all.
AnimationList OrderedAnimations(const AnimationContent::Model& model, const AnimationContent& animations) {
    // Two passes: first the five kinds in the order listed, then whatever is left in the model's
    // order. A model holding Attack, Ultimate, Idle comes out as Idle, Attack, Ultimate.
    AnimationList ordered;
    for (const char* kind : {"Idle", "Run", "Attack", "Death", "Victory"}) {
        AnimationTypePtr type = animations.FindType(kind);
        for (const auto& animation : model.animations)
            if (type && animation->type == type) ordered.push_back(animation);
    }
    // Takes only animations not placed above, so kinds outside the list are kept without repeating
    // the others.
    for (const auto& animation : model.animations)
        if (std::find(ordered.begin(), ordered.end(), animation) == ordered.end())
            ordered.push_back(animation);
    return ordered;
}

// Expects a ranged type: whatever is not an arrow is made a bomb, so a melee type must not be
// passed in. The unit's name prefixes the template's, as in "ArcherArrow" for "Archer".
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
    // Copied to a local so that the lambda holds the number and not a reference to the type.
    float blastRadius = type.attack.blastRadius;
    return engine::Template(name + "Bomb", [explosion, blastRadius](engine::GameObject& object) {
        object.AddComponent<Ballistic>();
        Bomb* bomb = object.AddComponent<Bomb>();
        bomb->range = blastRadius;
        bomb->explosionTemplate = explosion;
    });
}

// The group a type names for one of its sounds; none when it names none or there is no audio content.
AudioClipsGroupPtr SoundGroup(const ArmyContent::UnitType& type, const AudioContent* audio,
                              const std::string& name, const char* key) {
    if (name.empty() || !audio) return nullptr;
    AudioClipsGroupPtr group = audio->FindGroup(name);
    // The key is appended to the type's own field: "troops[3]" and "sounds.hit" give
    // "troops[3].sounds.hit".
    if (!group)
        engine::ContentReader(type.source)
            .Fail(type.field + "." + key, "unknown sound group " + engine::ContentReader::Quote(name) +
                                              " (not in " + audio->source() + ")");
    return group;
}

// One setup for each listed effect, with its side kept; a type without death effects gets an empty
// list.
std::vector<DeathWithEffect::EffectSetup> DeathEffects(const ArmyContent::UnitType& type) {
    std::vector<DeathWithEffect::EffectSetup> setups;
    for (const ArmyContent::DeathEffect& effect : type.deathEffects)
        setups.push_back({effect.side, engine::Template(effect.effect, [](engine::GameObject& object) {
                              object.AddComponent<engine::ParticleSystem>();
                          })});
    return setups;
}

engine::Template EffectTemplate(const std::string& name) {
    return engine::Template(
        name, [](engine::GameObject& object) { object.AddComponent<engine::ParticleSystem>(); });
}

// Works for any component with a stunTime member, which lets the Wizard and Medusa share it with
// different stun components. Nothing but the time is set.
template <class Stun>
engine::Template StunTemplate(const std::string& name, float stunTime) {
    return engine::Template(
        name, [stunTime](engine::GameObject& object) { object.AddComponent<Stun>()->stunTime = stunTime; });
}

engine::Template SheepTemplate(const std::string& name, float sheepTime) {
    engine::Template puff = EffectTemplate(name + "Puff");
    return engine::Template(name, [sheepTime, puff](engine::GameObject& object) {
        auto* sheep = object.AddComponent<SheepEffectAbility>();
        sheep->effectTime = sheepTime;
        // The model is created under the effect object, and the ability keeps a pointer to it.
        engine::GameObject* model = engine::GameObject::Create("SheepModel", &object);
        model->AddComponent<engine::MeshRenderer>();
        sheep->model = model;
        sheep->effectTemplate = puff;
    });
}

// Makes the ultimate of its kind with the content's tuning on `object`.
HeroAbility* AddUltimate(engine::GameObject& object, const ArmyContent::Ultimate& ultimate,
                         const std::string& hero) {
    // Sets only what is particular to the kind; the caller fills in the cooldown, sound, animation
    // and glow that the ultimates have in common.
    const std::string& kind = ultimate.kind;
    // Prepared once for the branches that use it; Zeus, the Barbarian and the Genie set up
    // templates of their own instead.
    engine::Template effect = EffectTemplate(hero + "UltimateEffect");
    if (kind == "Wizard") {
        auto* wizard = object.AddComponent<WizardAbility>();
        wizard->radius = ultimate.radius;
        wizard->stunTemplate = StunTemplate<StunEffectAbility>(hero + "Stun", ultimate.stunTime);
        wizard->effectTemplate = effect;
        return wizard;
    }
    if (kind == "Golem") {
        auto* golem = object.AddComponent<GolemAbility>();
        golem->radius = ultimate.radius;
        golem->duration = ultimate.duration;
        golem->effectTemplate = effect;
        return golem;
    }
    if (kind == "Mars") {
        auto* mars = object.AddComponent<MarsAbility>();
        mars->radius = ultimate.radius;
        mars->effectTemplate = effect;
        return mars;
    }
    if (kind == "Centaur") {
        auto* centaur = object.AddComponent<CentaurAbility>();
        centaur->defenseAdd = ultimate.defenseAdd;
        centaur->duration = ultimate.duration;
        centaur->effectTemplate = effect;
        return centaur;
    }
    if (kind == "Medusa") {
        auto* medusa = object.AddComponent<MedusaAbility>();
        medusa->stunTemplate = StunTemplate<MedusaStunEffectAbility>(hero + "MedusaStun", ultimate.stunTime);
        medusa->effectTemplate = effect;
        return medusa;
    }
    if (kind == "Zeus") {
        auto* zeus = object.AddComponent<ZeusAbility>();
        zeus->squadAttacksPerLevel = ultimate.squadAttacksPerLevel;
        zeus->lightningTemplate = EffectTemplate(hero + "Lightning");
        // Longer segments are drawn a little wider.
        zeus->effectXYScalingCurve = engine::AnimationCurve::Linear(0, 0.5f, 20, 1.5f);
        return zeus;
    }
    if (kind == "Barbarian") {
        auto* barbarian = object.AddComponent<BarbarianAbility>();
        barbarian->throwDistance = ultimate.throwDistance;
        barbarian->radius = ultimate.radius;
        // An empty child at shot height that gives the axe throw its position; the ability points
        // at its transform, so the child has to stay for as long as the ability uses it.
        engine::GameObject* hand = engine::GameObject::Create("AxeHand", &object);
        hand->transform().set_localPosition(engine::Vector3{0, kShotHeight, 0});
        barbarian->axeTransformTarget = &hand->transform();
        barbarian->axeTemplate = engine::Template(hero + "Axe", [](engine::GameObject& axe) {
            axe.AddComponent<Ballistic>();
            axe.AddComponent<BarbarianAxeAbility>();
            axe.AddComponent<engine::MeshRenderer>();
        });
        return barbarian;
    }
    if (kind == "Knight") {
        auto* knight = object.AddComponent<KnightAbility>();
        // The Knight is given the summoned type itself, while the Necromancer below takes only
        // that type's template.
        knight->spawnSquad = ultimate.summonType;
        knight->effectTemplate = effect;
        return knight;
    }
    if (kind == "Necromancer") {
        auto* necromancer = object.AddComponent<NecromancerAbility>();
        // The skeleton type's template is built with the others before any hero is made.
        if (ultimate.summonType) necromancer->skeletonTemplate = ultimate.summonType->template_;
        necromancer->effectTemplate = effect;
        return necromancer;
    }
    // There is no test of the kind here: whatever was not matched above becomes a Genie, so a new
    // kind needs its own branch before this line.
    auto* genie = object.AddComponent<GenieAbility>();
    genie->sheepEffectTemplate = SheepTemplate(hero + "Sheep", ultimate.sheepTime);
    return genie;
}

// The hero's ultimate on the child "Ultimate", with its glow under it.
UnitBlueprint::Child UltimateChild(const ArmyContent::UnitType& type, const AnimationContent& animations,
                                   const AudioContent* audio) {
    // A copy, because the lambda below runs after this function has returned and must not refer
    // back to the type.
    ArmyContent::Ultimate ultimate = *type.ultimate;
    // Resolved here and not in the lambda, so an unknown group fails while the template is being
    // made.
    AudioClipsGroupPtr sound = SoundGroup(type, audio, ultimate.sound, "ultimate.sound");
    std::shared_ptr<const CharacterAnimationType> animation = animations.FindType("Ultimate");
    std::string hero = type.info->name();
    // Runs for the child object: the kind's own ability comes first, then the shared fields are
    // set through the HeroAbility pointer it returns.
    return {"Ultimate", [=](engine::GameObject& object) {
                HeroAbility* ability = AddUltimate(object, ultimate, hero);
                ability->cooldown = ultimate.cooldown;
                ability->spellClip = sound;
                ability->ultaAnimation = animation;
                engine::GameObject* glow = engine::GameObject::Create("Glow", &object);
                glow->AddComponent<engine::ParticleSystem>();
                ability->heroGlowEffect = glow;
            }};
}

}  // namespace

// The audio and the army may be null: without audio the unit has no sounds and their names go
// unchecked, and the army is only passed on to the skill.
engine::Template MakeUnitTemplate(const ArmyContent::UnitType& type, const AnimationContent& animations,
                                  const AudioContent* audio, const ArmyContent* army) {
    const AnimationContent::Model& model = animations.GetModel(type.model);
    const UnitStats& stats = type.info->unitStats;
    UnitBlueprint unit;
    unit.name = type.info->name();
    unit.squadInfo = type.info;
    unit.agent = UnitBlueprint::Agent{type.moveSpeed};
    UnitBlueprint::Health health;
    health.startHealth = static_cast<float>(stats.health);
    health.defense = static_cast<float>(stats.defense);
    health.deathAnimation = animations.FindType("Death");
    health.hitClip = SoundGroup(type, audio, type.sounds.hit, "sounds.hit");
    health.deathClip = SoundGroup(type, audio, type.sounds.death, "sounds.death");
    unit.health = std::move(health);
    // Clip models do not sample the atlas.
    std::shared_ptr<engine::Material> material;
    // For other animator types the material stays null.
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
    attack.attackClip = SoundGroup(type, audio, type.sounds.attack, "sounds.attack");
    // A melee type skips this block and keeps the blueprint's default attack kind, with no
    // projectile.
    if (type.attack.kind != ArmyContent::AttackKind::Melee) {
        attack.kind = UnitBlueprint::AttackKind::Ranged;
        attack.projectile = ProjectileTemplate(type);
        attack.shotHeight = kShotHeight;
    }
    unit.attack = std::move(attack);
    unit.deathEffects = DeathEffects(type);
    // Only types with an ultimate get this child, and it is placed before anything the skill adds.
    if (type.ultimate) unit.children.push_back(UltimateChild(type, animations, audio));
    // Applied last, so the skill's builder receives a blueprint whose health, movement and attack
    // are already filled in.
    ApplySkill(type, unit, SkillContext{animations, audio, army});
    return MakeUnitTemplate(std::move(unit));
}

// The army can be const because the templates are written through each type's info pointer, and so
// are seen by whoever shares that info. Troops and heroes may rely on the summons' templates, but
// summons cannot rely on theirs.
void BuildUnitTemplates(const ArmyContent& army, const AnimationContent& animations,
                        const AudioContent* audio) {
    // Summons first: the ultimates that call them in take their templates.
    for (const std::vector<ArmyContent::UnitType>* list : {&army.summons(), &army.troops(), &army.heroes()})
        for (const ArmyContent::UnitType& type : *list)
            type.info->template_ = MakeUnitTemplate(type, animations, audio, &army);
}

// The order matters: the templates need the loaded types, and the army is enabled only once each
// type has its template. A content error in either of the first two steps leaves the function
// before anything is enabled.
ArmyContent LoadArmy(const AnimationContent& animations, engine::Localization& table,
                     const AudioContent* audio) {
    ArmyContent army = ArmyContent::LoadDefault(animations);
    BuildUnitTemplates(army, animations, audio);
    army.EnableAll(table);
    return army;
}

}  // namespace Tovarin
