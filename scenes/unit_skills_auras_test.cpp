/*
 * Checks that faulty tunings of the aura and trigger skills are refused with an exact message, and
 * that the content set's units carry the right abilities. The fault cases put a bad tuning on a
 * copied unit type and make its template, since that is the step that reads the tuning. The other
 * two tests use the loaded content: one looks only at the army's lists, while the other builds the
 * templates first and then inspects inactive instances.
 */
#include "scenes/unit_skills_auras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/auras/hydra_ability.h"
#include "battle/auras/paladin_ability.h"
#include "battle/auras/trigger_skills.h"
#include "engine/core/game_object.h"
#include "engine/json/content_reader.h"
#include "engine/time/player.h"
#include "scenes/unit_templates.h"

namespace Tovarin {
namespace {

using Json = engine::ContentReader::Json;

// One case: the unit type to borrow, the JSON that replaces its skill, and the error text expected
// after the field prefix.
struct TuningFault {
    const char* type;
    const char* tuning;
    const char* message;
};

// Faults in a skill's tuning name the army file and the field, found when the templates are made.
class AuraSkillFaultTest : public ::testing::TestWithParam<TuningFault> {};

TEST_P(AuraSkillFaultTest, IsAContentErrorNamingTheField) {
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    // A copy, so giving it a faulty skill leaves the loaded army as it was.
    ArmyContent::UnitType type = *army.FindType(GetParam().type);
    Json tuning = Json::parse(GetParam().tuning);
    // The kind is read out of the tuning itself; the file and field given here become the prefix
    // of the expected message.
    type.skill =
        ArmyContent::Skill{tuning["kind"].get<std::string>(), tuning, "troops.json", "troops[3].skill"};
    try {
        // The army is passed for the Elemental case, whose minion is looked up among the summons.
        MakeUnitTemplate(type, animations, nullptr, &army);
        ADD_FAILURE() << "made with a faulty tuning";
    } catch (const engine::ContentError& e) {
        // For "radius: missing" the whole text is "troops.json: troops[3].skill.radius: missing".
        EXPECT_EQ(std::string(e.what()), std::string("troops.json: troops[3].skill.") + GetParam().message);
    }
}

// The cases cover an extra key, an absent one, an empty list, a number out of range (1.5 where 1
// is the most) and a name that is no summon.
INSTANTIATE_TEST_SUITE_P(
    Faults, AuraSkillFaultTest,
    ::testing::Values(
        TuningFault{"Hydra",
                    R"({"kind": "Hydra", "radius": 12, "defenseDecrease": 50, "effect": "C", "x": 1})",
                    "x: unknown field"},
        TuningFault{"Hydra", R"({"kind": "Hydra", "defenseDecrease": 50, "effect": "C"})", "radius: missing"},
        TuningFault{"Priest", R"({"kind": "Priest", "radius": 5, "healsPerLevel": [], "effect": "H"})",
                    "healsPerLevel: must not be empty"},
        TuningFault{"Minotaur",
                    R"({"kind": "Minotaur", "healthFilter": 1.5, "attackDamageModifier": 1.3,
                        "attackRateModifier": 0.7, "effect": "R"})",
                    "healthFilter: must be above 0 and at most 1"},
        TuningFault{
            "Elemental",
            R"({"kind": "Elemental", "minion": "Swordsman", "minionDamageModifier": 0.5, "effect": "S"})",
            "minion: unknown summon \"Swordsman\""}));

// The elemental's minion is a summon, fielded only by the skill: it is no card.
TEST(AuraSkillsContentTest, TheElementalMinionIsASummonOutsideTheCards) {
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    const ArmyContent::UnitType* minion = army.FindType("ElementalMinion");
    ASSERT_NE(minion, nullptr);
    EXPECT_TRUE(std::any_of(army.summons().begin(), army.summons().end(),
                            [&](const ArmyContent::UnitType& type) { return type.info == minion->info; }));
    // Kept in a local so that both iterators below come from the same vector.
    std::vector<std::shared_ptr<SquadInfo>> cards = army.squadInfos();
    EXPECT_EQ(std::find(cards.begin(), cards.end(), minion->info), cards.end());
    ASSERT_TRUE(minion->skill);
    EXPECT_EQ(minion->skill->kind, "ElementalMinion");
}

// Each type of the content set carries its skill with the authored tuning.
TEST(AuraSkillsContentTest, TheContentTypesCarryTheirSkills) {
    RegisterBattleArmyTypes();
    engine::Player player;
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    // Must come before the first instance() call, because it fills the template_ that the lambda
    // instantiates.
    BuildUnitTemplates(army, animations);
    auto instance = [&](const char* name) {
        return army.FindType(name)->info->template_.InstantiateInactive();
    };
    auto* hydra = instance("Hydra")->GetComponentInChildren<HydraAbility>(true);
    ASSERT_NE(hydra, nullptr);
    EXPECT_EQ(hydra->radius, 12);
    EXPECT_EQ(hydra->defenseDecrease, 50);
    auto* priest = instance("Priest")->GetComponentInChildren<PriestAbility>(true);
    ASSERT_NE(priest, nullptr);
    EXPECT_EQ(priest->healsPerLevel.size(), 7u);
    auto* elemental = instance("Elemental")->GetComponentInChildren<ElementalAbility>(true);
    ASSERT_NE(elemental, nullptr);
    // Going through the template shows that the minion's name was resolved to a unit with its own
    // skill.
    engine::GameObject* minion = elemental->minionTemplate.InstantiateInactive();
    EXPECT_NE(minion->GetComponentInChildren<ElementalMinionAbility>(true), nullptr);
    EXPECT_NE(instance("Paladin")->GetComponentInChildren<PaladinAbility>(true), nullptr);
    auto* minotaur = instance("Minotaur")->GetComponentInChildren<MinotaurAbility>(true);
    ASSERT_NE(minotaur, nullptr);
    EXPECT_FLOAT_EQ(minotaur->healthFilter, 0.3f);
    EXPECT_NE(instance("MoltenGiant")->GetComponentInChildren<MoltenGiantAbility>(true), nullptr);
}

}  // namespace
}  // namespace Tovarin
