/*
 * Checks the charge and teleport skills from both sides: the content set's own tunings must be
 * accepted, and faulty ones must be refused with the right message. The first test applies each
 * skill straight to an empty blueprint, while the second goes through the making of a whole unit
 * template. Neither passes audio content, so sound names are not looked up.
 */
#include "scenes/unit_skills_charges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "engine/json/content_reader.h"
#include "scenes/unit_templates.h"

namespace Tovarin {
namespace {

using Json = engine::ContentReader::Json;

// The content set's skilled troops carry their skills on the child "Skill", with the tuning as authored.
TEST(UnitSkillsChargesTest, TheContentSetsChargingAndTeleportingTypesGetTheirSkills) {
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    for (const char* name : {"Cavalry", "GryphonRider", "Harpy", "Assassin"}) {
        SCOPED_TRACE(name);
        const ArmyContent::UnitType* type = army.FindType(name);
        // ASSERT leaves the whole test, which keeps the null pointer from being used below; later
        // names are then not tried.
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->skill.has_value());
        EXPECT_EQ(type->skill->kind, name);
        // A fresh blueprint for each type, so the one child found can only come from the skill.
        UnitBlueprint unit;
        ApplySkill(*type, unit, SkillContext{animations});
        ASSERT_EQ(unit.children.size(), 1u);
        EXPECT_EQ(unit.children[0].name, "Skill");
    }
}

struct BadTuning {
    const char* kind;
    const char* tuning;
    // A std::string, so that the file prefix can be joined to it with +.
    std::string message;
};

// Every tuning fault names the army file and the field.
TEST(UnitSkillsChargesTest, AFaultyTuningIsAContentErrorNamingTheField) {
    // Each tuning has one fault, so the message does not depend on which check runs first.
    const std::vector<BadTuning> cases = {
        {"Cavalry", R"({"kind": "Cavalry", "runSpeed": 9})", "skill.stunTime: missing"},
        {"Cavalry", R"({"kind": "Cavalry", "runSpeed": 0, "stunTime": 1})",
         "skill.runSpeed: must be above 0"},
        {"Cavalry", R"({"kind": "Cavalry", "runSpeed": 9, "stunTime": 1, "speed": 2})",
         "skill.speed: unknown field"},
        {"Harpy", R"({"kind": "Harpy", "runSpeed": 8, "stunTime": 1, "yPosCurve": []})",
         "skill.yPosCurve: must have a key"},
        {"Harpy", R"({"kind": "Harpy", "runSpeed": 8, "stunTime": 1, "yPosCurve": [[0, 0], [2, 1]]})",
         "skill.yPosCurve[1][0]: must be from 0 to 1"},
        {"GryphonRider",
         R"({"kind": "GryphonRider", "runSpeed": 8, "stunTime": 1, "yPosCurve": [[0, 0, 1]]})",
         "skill.yPosCurve[0]: must be [time, value]"},
        {"Assassin", R"({"kind": "Assassin"})", "skill.muzzleEffect: missing"},
        {"Assassin", R"({"kind": "Assassin", "muzzleEffect": ""})", "skill.muzzleEffect: must not be empty"},
    };
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    for (const BadTuning& c : cases) {
        SCOPED_TRACE(c.message);
        ArmyContent::UnitType type = *army.FindType(c.kind);
        // The field is plain "skill" here, which is why the expected messages start with "skill.".
        type.skill = ArmyContent::Skill{c.kind, Json::parse(c.tuning), "troops.json", "skill"};
        try {
            MakeUnitTemplate(type, animations);
            // Reached only when nothing was thrown; without it an accepted tuning would pass
            // unnoticed.
            ADD_FAILURE() << "made with a faulty tuning";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "troops.json: " + c.message);
        }
    }
}

}  // namespace
}  // namespace Tovarin
