/*
 * Turns the tuning of aura and trigger skills into a child object on the unit's blueprint. Each
 * builder first reads and checks its values through TuningReader, then appends a child whose setup
 * adds the ability and fills it in. Because the child comes last, a rejected value leaves the
 * blueprint unchanged. The setups run later, when a unit is assembled, so they capture copies and
 * nothing local to the builder by reference.
 */
#include "scenes/unit_skills_auras.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/auras/hydra_ability.h"
#include "battle/auras/paladin_ability.h"
#include "battle/auras/trigger_skills.h"
#include "engine/core/game_object.h"
#include "engine/json/content_reader.h"
#include "engine/render/particle_system.h"

namespace Tovarin {

namespace {

using Json = engine::ContentReader::Json;

// Reads one skill's tuning: every key must be known, and the ones asked for present.
class TuningReader {
  public:
    // The key check sits in the constructor, so even a builder that reads no values refuses
    // unknown keys.
    TuningReader(const ArmyContent::Skill& skill, std::initializer_list<const char*> keys)
        : skill(skill), reader(skill.source) {
        reader.OnlyKeys(skill.tuning, skill.field, keys);
    }

    const Json& Member(const char* key) const { return reader.Member(skill.tuning, Field(key), key); }
    // The path used in error messages: field "a.skill" with key "radius" gives "a.skill.radius".
    std::string Field(const char* key) const { return skill.field + "." + key; }
    float Positive(const char* key) const {
        float value = reader.Number(Member(key), Field(key));
        // Written as a negation so that NaN, which fails every comparison, is refused as well.
        if (!(value > 0)) reader.Fail(Field(key), "must be above 0");
        return value;
    }
    float NotNegative(const char* key) const {
        float value = reader.Number(Member(key), Field(key));
        // Zero passes here, unlike in Positive: 0 is accepted, -0.5 is refused.
        if (value < 0) reader.Fail(Field(key), "must not be negative");
        return value;
    }
    float Fraction(const char* key) const {
        float value = reader.Number(Member(key), Field(key));
        // 1 itself is accepted; 0 and 1.5 are refused.
        if (!(value > 0 && value <= 1)) reader.Fail(Field(key), "must be above 0 and at most 1");
        return value;
    }
    std::string Name(const char* key) const { return reader.Name(Member(key), Field(key)); }
    // The named effect: a particle object made at each use.
    engine::Template Effect(const char* key) const {
        return engine::Template(
            Name(key), [](engine::GameObject& object) { object.AddComponent<engine::ParticleSystem>(); });
    }
    [[noreturn]] void Fail(const char* key, const std::string& message) const {
        reader.Fail(Field(key), message);
    }
    // For list items, whose values and paths the keyed helpers above do not cover.
    const engine::ContentReader& Reader() const { return reader; }

  private:
    // Held by reference, so a TuningReader must not outlive the skill; it stays local to a builder
    // and is not captured by a setup.
    const ArmyContent::Skill& skill;
    engine::ContentReader reader;
};

// The caller names the ability type T, while Setup is deduced. The setup is copied into the
// child's function and called there as const, so it must not be a mutable lambda.
template <class T, class Setup>
void AddSkillChild(UnitBlueprint& unit, Setup setup) {
    unit.children.push_back(
        {"Skill", [setup](engine::GameObject& object) { setup(*object.AddComponent<T>()); }});
}

}  // namespace

void BuildHydraSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                     const SkillContext&) {
    // "kind" is listed though it is not read here: ApplySkill has already matched it, and the key
    // check would otherwise refuse it.
    TuningReader r(skill, {"kind", "radius", "defenseDecrease", "effect"});
    float radius = r.Positive("radius");
    float decrease = r.NotNegative("defenseDecrease");
    engine::Template effect = r.Effect("effect");
    AddSkillChild<HydraAbility>(unit, [=](HydraAbility& hydra) {
        hydra.radius = radius;
        hydra.defenseDecrease = decrease;
        hydra.effectTemplate = effect;
    });
}

void BuildPaladinSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                       const SkillContext&) {
    TuningReader r(skill, {"kind", "shield"});
    engine::Template shield = r.Effect("shield");
    AddSkillChild<PaladinAbility>(unit, [=](PaladinAbility& paladin) { paladin.shieldTemplate = shield; });
}

void BuildPriestSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                      const SkillContext&) {
    TuningReader r(skill, {"kind", "radius", "healsPerLevel", "effect"});
    float radius = r.Positive("radius");
    const Json& list = r.Reader().Array(r.Member("healsPerLevel"), r.Field("healsPerLevel"));
    // A priest without any cannot heal.
    if (list.empty()) r.Fail("healsPerLevel", "must not be empty");
    std::vector<float> heals;
    for (size_t i = 0; i < list.size(); ++i) {
        // Each entry gets a path with its index, so an error points at the bad heal and not just
        // at the list.
        std::string field = engine::ContentReader::Index(r.Field("healsPerLevel"), i);
        float heal = r.Reader().Number(list[i], field);
        // A heal of 0 is allowed, so a level may heal nothing.
        if (heal < 0) r.Reader().Fail(field, "must not be negative");
        heals.push_back(heal);
    }
    engine::Template effect = r.Effect("effect");
    AddSkillChild<PriestAbility>(unit, [=](PriestAbility& priest) {
        priest.radius = radius;
        priest.healsPerLevel = heals;
        priest.healTemplate = effect;
    });
}

void BuildMinotaurSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                        const SkillContext&) {
    TuningReader r(skill, {"kind", "healthFilter", "attackDamageModifier", "attackRateModifier", "effect"});
    float filter = r.Fraction("healthFilter");
    // The modifiers must be above 0 but have no upper limit, and may be below 1; the health filter
    // is a share and stops at 1.
    float damage = r.Positive("attackDamageModifier");
    float rate = r.Positive("attackRateModifier");
    engine::Template effect = r.Effect("effect");
    AddSkillChild<MinotaurAbility>(unit, [=](MinotaurAbility& minotaur) {
        minotaur.healthFilter = filter;
        minotaur.attackDamageModifier = damage;
        minotaur.attackRateModifier = rate;
        minotaur.lowHealthEffect = effect;
    });
}

void BuildMoltenGiantSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                           const SkillContext&) {
    TuningReader r(skill, {"kind", "radius", "effect"});
    float radius = r.Positive("radius");
    engine::Template effect = r.Effect("effect");
    AddSkillChild<MoltenGiantAbility>(unit, [=](MoltenGiantAbility& giant) {
        giant.radius = radius;
        giant.explosionTemplate = effect;
    });
}

void BuildElementalSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                         const SkillContext& context) {
    TuningReader r(skill, {"kind", "minion", "minionDamageModifier", "effect"});
    std::string name = r.Name("minion");
    float modifier = r.NotNegative("minionDamageModifier");
    engine::Template effect = r.Effect("effect");
    const ArmyContent::UnitType* minion = nullptr;
    // Without an army the search is skipped, the minion stays null and the skill is refused as
    // naming an unknown summon.
    if (context.army)
        for (const ArmyContent::UnitType& summon : context.army->summons())
            if (summon.info->name() == name) minion = &summon;
    // Fail does not return, so the minion is not null from here on.
    if (!minion) r.Fail("minion", "unknown summon " + engine::ContentReader::Quote(name));
    // The summon must carry the ElementalMinion skill itself, which gives its units the
    // ElementalMinionAbility component.
    if (!minion->skill || minion->skill->kind != "ElementalMinion")
        r.Fail("minion", engine::ContentReader::Quote(name) + " is no elemental minion");
    // The minion's template is made after this one: it is looked up when a unit is assembled.
    std::shared_ptr<SquadInfo> info = minion->info;
    // The captured shared pointer keeps the minion's squad info alive as long as this setup, and
    // the template is read from it on each run.
    AddSkillChild<ElementalAbility>(unit, [=](ElementalAbility& elemental) {
        elemental.minionDamageModifier = modifier;
        elemental.minionTemplate = info->template_;
        elemental.spawnEffect = effect;
    });
}

void BuildElementalMinionSkill(const ArmyContent::UnitType&, const ArmyContent::Skill& skill,
                               UnitBlueprint& unit, const SkillContext&) {
    TuningReader r(skill, {"kind"});
    // The setup is empty because there is nothing to tune; the presence of the component is what
    // marks the unit, as SkillWatch uses it to count minions.
    AddSkillChild<ElementalMinionAbility>(unit, [](ElementalMinionAbility&) {});
}

}  // namespace Tovarin
