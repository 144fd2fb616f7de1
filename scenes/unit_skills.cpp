/*
 * Finds the builder for a unit type's skill by its kind and lets it change the unit's blueprint.
 * Kinds are matched as text against a fixed table, so a new kind needs an entry there as well as a
 * builder.
 */
#include "scenes/unit_skills.h"

#include <string_view>
#include <utility>

#include "engine/json/content_reader.h"
#include "scenes/unit_skills_auras.h"
#include "scenes/unit_skills_charges.h"

namespace Tovarin {

namespace {

// Each skill kind of the content set and who builds it.
constexpr std::pair<std::string_view, SkillBuilder> kBuilders[] = {
    {"Cavalry", &BuildCavalrySkill},
    {"GryphonRider", &BuildGryphonRiderSkill},
    {"Harpy", &BuildHarpySkill},
    {"Assassin", &BuildAssassinSkill},
    {"Hydra", &BuildHydraSkill},
    {"Paladin", &BuildPaladinSkill},
    {"Priest", &BuildPriestSkill},
    {"Minotaur", &BuildMinotaurSkill},
    {"MoltenGiant", &BuildMoltenGiantSkill},
    {"Elemental", &BuildElementalSkill},
    {"ElementalMinion", &BuildElementalMinionSkill},
};

}  // namespace

void ApplySkill(const ArmyContent::UnitType& type, UnitBlueprint& unit, const SkillContext& context) {
    if (!type.skill) return;
    const ArmyContent::Skill& skill = *type.skill;
    for (const auto& [kind, builder] : kBuilders)
        if (kind == skill.kind && builder) return builder(type, skill, unit, context);
    // Reached only when no entry matched, since a match returns from the loop. The error path is
    // the skill's own field plus ".kind".
    engine::ContentReader(skill.source)
        .Fail(skill.field + ".kind", "unknown skill " + engine::ContentReader::Quote(skill.kind));
}

}  // namespace Tovarin
