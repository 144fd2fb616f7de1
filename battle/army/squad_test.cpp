/*
 * Checks how squads are spawned, numbered, merged and clamped. The fixture runs a combat world
 * with two types alike but for their name, each with a three-unit and a five-unit formation, one
 * level modifier and a unit template whose own stats differ from the type's. Tests that spawn read
 * the units back from the squad object's children; those that look at combat stats step the world
 * first. The last tests need no world and work on bare squads and types.
 */
#include "battle/army/squad.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "battle/army/register_battle_army_types.h"
#include "battle/army/unit_blueprint.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/testing/soldier_builder.h"
#include "engine/core/log.h"

namespace Tovarin {
namespace {

using combat_test::CombatWorld;

// These differ from the 100, 2 and 10 of MakeType, so a check can tell template stats from level
// stats.
constexpr float kTemplateHealth = 50;
constexpr float kTemplateDefense = 1;
constexpr float kTemplateDamage = 5;

// Each place is row * 3 + column, so {3, 4, 5} is the middle row; a number outside 0 to 8 would
// index past the array.
SquadInfo::SquadBuild Formation(std::vector<int> places) {
    SquadInfo::SquadBuild build;
    for (int place : places) build.squadBuilding[static_cast<size_t>(place)] = true;
    return build;
}

class SquadTest : public ::testing::Test {
  protected:
    SquadTest() {
        RegisterBattleArmyTypes();
        soldier = MakeType("Soldier");
        other = MakeType("Other");
    }

    std::shared_ptr<SquadInfo> MakeType(const std::string& name) {
        auto info = std::make_shared<SquadInfo>(name);
        info->unitStats = {100, 2, 10, 1};
        auto setup = std::make_shared<UnitLevelsSetup>();
        // With this one entry, level 3 applies it three times: health x 1.5^3, damage x 1.2^3 and
        // defence + 3 x 2.
        setup->levelModifiers = {{1.5f, 1.2f, 2}};
        info->levelsSetup = setup;
        info->squadLevels = {Formation({3, 4, 5}), Formation({0, 2, 4, 6, 8})};
        UnitBlueprint::Attack attack;
        attack.damage = kTemplateDamage;
        info->template_ =
            SoldierBuilder(name).Type(info).Health(kTemplateHealth, kTemplateDefense).Attack(attack).Build();
        return info;
    }

    // Looks at direct children only and keeps their order, which the placement test relies on.
    static std::vector<Character*> UnitsOf(engine::GameObject* squadObject) {
        std::vector<Character*> units;
        for (size_t i = 0; i < squadObject->transform().childCount(); ++i)
            if (auto* unit = squadObject->transform().GetChild(i)->gameObject().GetComponent<Character>())
                units.push_back(unit);
        return units;
    }

    CombatWorld world;
    std::shared_ptr<SquadInfo> soldier;
    std::shared_ptr<SquadInfo> other;
};

TEST_F(SquadTest, CreateSquadPlacesOneSquadOfUnitsInFormationWithLevelStats) {
    engine::GameObject* cell = engine::GameObject::Create("Cell");
    // Away from the world origin, where CreateSquad fills the squad, so the parent and the zero
    // local position checked below mean that the squad moved to its cell.
    cell->transform().set_position({10, 0, 20});
    int id = Squad::LastSquadID();
    // Level 3 is past the last formation (1), so the last one stands: the corners and the middle.
    Squad squad(soldier, 3);
    engine::GameObject* squadObject = squad.CreateSquad(&cell->transform(), world.enemySide);
    ASSERT_NE(squadObject, nullptr);
    EXPECT_EQ(squadObject->name(), "Soldier [3]");
    EXPECT_EQ(squadObject->transform().parent(), &cell->transform());
    EXPECT_EQ(squadObject->transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(Squad::LastSquadID(), id + 1);

    std::vector<Character*> units = UnitsOf(squadObject);
    ASSERT_EQ(units.size(), 5u);
    // Formation places 0, 2, 4, 6 and 8 in the order CreateSquad walks them, row by row; x is
    // column - 1 and z is row - 1.
    std::vector<engine::Vector3> expected = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 0}, {-1, 0, 1}, {1, 0, 1}};
    for (size_t k = 0; k < units.size(); ++k) {
        EXPECT_EQ(units[k]->transform().localPosition(), expected[k]) << k;
        EXPECT_EQ(units[k]->group, world.enemySide);
        EXPECT_EQ(units[k]->Level(), 3);
        EXPECT_EQ(units[k]->SquadID(), id);
    }

    // Group, level and id are set by CreateSquad itself and were checked at once; the stats are
    // read after a step.
    world.Step();
    for (Character* unit : units) {
        ASSERT_TRUE(world.InSlot(unit));
        // 100 x 3.375 = 337.5 -> 338; 10 x 1.728 = 17.28 -> 17; 2 + 6.
        EXPECT_EQ(CombatWorld::HealthOf(unit)->StartHealth(), 338);
        EXPECT_EQ(CombatWorld::HealthOf(unit)->Health(), 338);
        EXPECT_EQ(CombatWorld::HealthOf(unit)->Defense(), 8);
        EXPECT_EQ(unit->GetAbility<IAttackAbility>()->Damage(), 17);
    }
}

TEST_F(SquadTest, TheGridReadsTheFormationRowByRow) {
    // Place 5 is row 1, column 2 and place 6 is row 2, column 0. With rows and columns swapped
    // they would land on places 7 and 2, so the test would notice.
    soldier->squadLevels = {Formation({5, 6})};
    Squad::Grid grid = Squad(soldier, 0).GetSquadBuild();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(grid[static_cast<size_t>(row)][static_cast<size_t>(column)],
                      (row == 1 && column == 2) || (row == 2 && column == 0))
                << row << "," << column;
}

TEST_F(SquadTest, AnEmptyFormationStillTakesASquadId) {
    soldier->squadLevels = {SquadInfo::SquadBuild{}};
    int id = Squad::LastSquadID();
    engine::GameObject* squadObject = Squad(soldier, 0).CreateSquad(nullptr, world.playerSide);
    ASSERT_NE(squadObject, nullptr);
    EXPECT_EQ(squadObject->transform().childCount(), 0u);
    engine::GameObject* next = Squad(soldier, 0).CreateSquad(nullptr, world.playerSide);
    // Two squads without a single unit still move the counter by two.
    EXPECT_EQ(Squad::LastSquadID(), id + 2);
    EXPECT_NE(next, squadObject);
}

TEST_F(SquadTest, WithoutLevelsSetupTheUnitKeepsItsTemplateStats) {
    soldier->levelsSetup = nullptr;
    engine::CapturingLogSink sink;
    engine::GameObject* squadObject = Squad(soldier, 2).CreateSquad(nullptr, world.playerSide);
    world.Step();
    std::vector<Character*> units = UnitsOf(squadObject);
    ASSERT_EQ(units.size(), 5u);
    // Level 2 uses the last formation, and each of its five units logs its own error.
    EXPECT_EQ(sink.Count(engine::LogLevel::Error), 5u);
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "Levels setup is null"));
    EXPECT_EQ(CombatWorld::HealthOf(units[0])->StartHealth(), kTemplateHealth);
    EXPECT_EQ(CombatWorld::HealthOf(units[0])->Defense(), kTemplateDefense);
    EXPECT_EQ(units[0]->GetAbility<IAttackAbility>()->Damage(), kTemplateDamage);
}

TEST_F(SquadTest, OnlyEqualSquadsMerge) {
    struct Case {
        const char* what;
        Squad mine;
        Squad theirs;
        bool merges;
    };
    std::vector<Case> cases = {
        {"same type and level", {soldier, 2}, {soldier, 2}, true},
        {"other type", {soldier, 2}, {other, 2}, false},
        {"other level", {soldier, 2}, {soldier, 1}, false},
        {"two empty cells", {}, {}, false},
    };
    for (Case& c : cases) {
        int before = c.mine.level;
        EXPECT_EQ(c.mine.Upgrade(c.theirs), c.merges) << c.what;
        EXPECT_EQ(c.mine.level, c.merges ? before + 1 : before) << c.what;
        EXPECT_EQ(c.mine.squadInfo, c.what == std::string("two empty cells") ? nullptr : soldier) << c.what;
    }
}

TEST(SquadLevelTest, LevelsFromOutsideAreClampedToTheKnownRange) {
    struct Case {
        int given;
        int kept;
    };
    for (const Case& c :
         std::vector<Case>{{INT_MIN, 0}, {-1, 0}, {0, 0}, {42, 42}, {99, 99}, {100, 99}, {INT_MAX, 99}})
        EXPECT_EQ(Squad::ClampLevel(c.given), c.kept) << c.given;
}

TEST(SquadLevelTest, LastLevelFollowsTheFormationsNotTheModifiers) {
    auto info = std::make_shared<SquadInfo>("Soldier");
    info->squadLevels.resize(2);
    auto setup = std::make_shared<UnitLevelsSetup>();
    setup->levelModifiers.resize(6);
    info->levelsSetup = setup;
    // Two formations cap the level at 1, while six modifiers let index 5 through.
    EXPECT_EQ(Squad(info, 5).LastLevel(), 1);
    EXPECT_EQ(info->GetLastPosibleLevelIndex(5), 5);
    EXPECT_EQ(Squad(info, -4).LastLevel(), 0);
    EXPECT_EQ(Squad().LastLevel(), 0);
    EXPECT_FALSE(static_cast<bool>(Squad().GetTemplate()));
    // Without a type the call returns before it uses the parent or the group, so both may be null
    // here.
    EXPECT_EQ(Squad().CreateSquad(nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace Tovarin
