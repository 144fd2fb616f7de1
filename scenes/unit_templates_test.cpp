/*
 * Loads the whole army with its templates, spawns squads into a simulated combat world and checks
 * two things: what each troop and hero is made of, and whether three attackers really take health
 * from an enemy. The fixture prepares the registrations, the systems and the content; Place then
 * turns a type name into a squad with its targets set. Units are inspected or sent to fight only
 * after a world step. The last test needs no world and builds a single template from a spoiled
 * type.
 */
#include "scenes/unit_templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/squad.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/arrow.h"
#include "battle/combat/ballistic_system.h"
#include "battle/combat/bomb.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/movement/move_ability.h"
#include "battle/movement/navigation_system.h"
#include "engine/localization/localization.h"
#include "engine/time/stopwatch.h"
#include "frameworks/units/active_component_extensions.h"

namespace Tovarin {
namespace {

using combat_test::CombatWorld;

// Walks the squad's direct children and skips those without a Character. The pointers are not
// owned, so they must not be used once the squad is destroyed.
std::vector<Character*> UnitsOf(engine::GameObject* squadObject) {
    std::vector<Character*> units;
    for (size_t i = 0; i < squadObject->transform().childCount(); ++i)
        if (auto* unit = squadObject->transform().GetChild(i)->gameObject().GetComponent<Character>())
            units.push_back(unit);
    return units;
}

// Members are built in declaration order before the constructor body runs: the clock before the
// scope that refers to it, and the animations before the army whose templates need them.
class UnitTemplatesTest : public ::testing::Test {
  protected:
    UnitTemplatesTest() {
        RegisterBattleArmyTypes();
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        engine::GameObject::Create("AgressiveSystem")->AddComponent<AgressiveSystem>();
        engine::GameObject::Create("NavigationSystem")->AddComponent<NavigationSystem>();
        engine::GameObject::Create("BallisticSystem")->AddComponent<BallisticSystem>();
    }

    // A squad of `name` on `side` at `at`, aiming at the other side.
    engine::GameObject* Place(const std::string& name, int level, const CharactersGroupPtr& side,
                              engine::Vector3 at) {
        // Each squad hangs under a cell of its own that holds the position, so removing a squad
        // completely means destroying the cell as well.
        engine::GameObject* cell = engine::GameObject::Create("Cell " + name);
        cell->transform().set_position(at);
        engine::GameObject* squadObject =
            Squad(army.FindType(name)->info, level).CreateSquad(&cell->transform(), side);
        CharactersGroupPtr foes = side == world.playerSide ? world.enemySide : world.playerSide;
        // GetAbility gives null for the attack a unit does not have, so trying both covers melee
        // and ranged types alike.
        for (Character* unit : UnitsOf(squadObject)) {
            if (auto* melee = unit->GetAbility<MeleeAttackAbility>()) melee->agressableCharacters = {foes};
            if (auto* ranged = unit->GetAbility<RangeAttackAbility>()) ranged->agressableCharacters = {foes};
        }
        return squadObject;
    }

    // A clock that never moves: the navigation budget is never spent.
    engine::ManualStopwatchClock clock;
    engine::ScopedStopwatchClock clockScope{clock};
    CombatWorld world;
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = LoadArmy(animations, engine::Localization::Instance());
};

TEST_F(UnitTemplatesTest, EveryTypeSpawnsASquadThatInitializesWithItsLevelStats) {
    constexpr int kLevel = 2;
    // These point into the lists held by the fixture's army, which does not change during the
    // test. Summon types are not among them.
    std::vector<const ArmyContent::UnitType*> types;
    for (const auto* list : {&army.troops(), &army.heroes()})
        for (const ArmyContent::UnitType& type : *list) types.push_back(&type);
    std::vector<engine::GameObject*> squads;
    float x = 0;
    for (const ArmyContent::UnitType* type : types) {
        ASSERT_TRUE(static_cast<bool>(type->info->template_)) << type->info->name();
        squads.push_back(Place(type->info->name(), kLevel, world.playerSide, {x, 0, 0}));
        x += 4;
    }
    // All squads share the player's side and so do not target each other; one step initializes
    // them without a fight between them.
    world.Step();

    for (size_t k = 0; k < types.size(); ++k) {
        const ArmyContent::UnitType& type = *types[k];
        const std::string& name = type.info->name();
        UnitStats stats = type.info->GetStatsForLevel(kLevel);
        std::vector<Character*> units = UnitsOf(squads[k]);
        // The expected head count is the number of places set in the formation for this level:
        // flags of true, false, true mean two units.
        int places = 0;
        for (bool place : type.info->GetLastPosibleSquadBuild(kLevel).squadBuilding) places += place ? 1 : 0;
        ASSERT_EQ(static_cast<int>(units.size()), places) << name;
        for (Character* unit : units) {
            EXPECT_TRUE(world.InSlot(unit)) << name;
            EXPECT_EQ(unit->squadInfo, type.info) << name;
            EXPECT_EQ(CombatWorld::HealthOf(unit)->StartHealth(), static_cast<float>(stats.health)) << name;
            EXPECT_EQ(CombatWorld::HealthOf(unit)->Defense(), static_cast<float>(stats.defense)) << name;
            auto* attack = unit->GetAbility<IAttackAbility>();
            ASSERT_NE(attack, nullptr) << name;
            EXPECT_EQ(attack->Damage(), static_cast<float>(stats.damage)) << name;
            EXPECT_EQ(attack->AttackRate(), stats.attackSpeed) << name;
            EXPECT_EQ(unit->gameObject().GetComponent<engine::NavMeshAgent>()->speed(), type.moveSpeed)
                << name;
            EXPECT_NE(unit->GetAbility<MoveAbility>(), nullptr) << name;

            auto* animator = unit->GetAbility<AnimatorAbility>();
            ASSERT_NE(animator, nullptr) << name;
            ASSERT_NE(animator->CurrentAnimation(), nullptr) << name;
            EXPECT_EQ(animator->CurrentAnimation()->animation->name(), type.model + "_Idle") << name;
            std::vector<std::string> kinds;
            for (const auto& animation : animator->animations) kinds.push_back(animation->type->name());
            // The lists are compared whole, so the order counts as well as the content; a hero has
            // Ultimate as a sixth entry at the end.
            std::vector<std::string> expected = {"Idle", "Run", "Attack", "Death", "Victory"};
            if (type.info->IsHero()) expected.push_back("Ultimate");
            EXPECT_EQ(kinds, expected) << name;
            ASSERT_NE(animator->MeshRenderer(), nullptr) << name;
            EXPECT_EQ(animator->MeshRenderer()->sharedMaterial(), animations.AtlasMaterial()) << name;

            auto* ranged = unit->GetAbility<RangeAttackAbility>();
            EXPECT_EQ(ranged != nullptr, type.attack.kind != ArmyContent::AttackKind::Melee) << name;
            if (ranged) {
                // The projectile's components can only be examined on an instance. It is destroyed
                // right after the checks so that it does not stay behind in the world.
                engine::GameObject* shot = ranged->arrowTemplate.Instantiate();
                bool bomb = type.attack.kind == ArmyContent::AttackKind::Bomb;
                EXPECT_EQ(shot->GetComponent<Bomb>() != nullptr, bomb) << name;
                EXPECT_EQ(shot->GetComponent<Arrow>() != nullptr, !bomb) << name;
                EXPECT_NE(shot->GetComponent<Ballistic>(), nullptr) << name;
                engine::Destroy(shot);
            }
        }
    }
}

TEST_F(UnitTemplatesTest, EachAttackKindHurtsTheEnemy) {
    // 600 frames of 1/30 second give each attacker 20 simulated seconds.
    constexpr int kFrameCap = 30 * 20;
    for (const char* attacker : {"Swordsman", "Archer", "BombThrower"}) {
        engine::GameObject* squadObject = Place(attacker, 0, world.playerSide, {0, 0, -3});
        engine::GameObject* targetObject = Place("Paladin", 0, world.enemySide, {0, 0, 3});
        world.Step();
        // Only the attackers' MoveAbility gets this activator, so they are the ones sent across
        // the 6 units between the squads. It is added after the step that initializes the units
        // and destroyed before the next attacker is placed.
        engine::GameObject* war = engine::GameObject::Create("War");
        for (Character* unit : UnitsOf(squadObject))
            UnitFramework::AddActivator(unit->GetAbility<MoveAbility>(), war);
        std::vector<Character*> targets = UnitsOf(targetObject);
        // Any one target below its starting health is enough; the values are read anew at each
        // call.
        auto hurt = [&] {
            for (Character* target : targets)
                if (CombatWorld::HealthOf(target)->Health() < CombatWorld::HealthOf(target)->StartHealth())
                    return true;
            return false;
        };
        int frame = 0;
        while (!hurt() && frame < kFrameCap) {
            world.player->StepFrames(1, 1.0f / 30);
            ++frame;
        }
        EXPECT_TRUE(hurt()) << attacker << " never hurt anyone";
        for (engine::GameObject* squad : {squadObject, targetObject}) {
            // UnitsOf returns a separate list, so the loop is not upset if restoring takes a unit
            // out of the squad. The units are restored before the cell and whatever is left under
            // it are destroyed.
            for (Character* unit : UnitsOf(squad)) LifetimeManagement::LifetimePool::RestoreInstance(unit);
            engine::Destroy(squad->transform().parent() ? &squad->transform().parent()->gameObject() : squad);
        }
        engine::Destroy(war);
        world.Step();
    }
}

// A skill kind no builder knows is a content fault naming the army file and field, found when the
// templates are made.
TEST(UnitSkillsTest, AnUnknownSkillKindIsAContentError) {
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    ArmyContent::UnitType type = army.troops().at(0);
    // Only a copy of the type is spoiled. The skill carries its own file and field, and the
    // expected message is put together from them: troops.json, then troops[0].skill, then the
    // faulty key, kind.
    type.skill = ArmyContent::Skill{"Juggler", {{"kind", "Juggler"}}, "troops.json", "troops[0].skill"};
    try {
        MakeUnitTemplate(type, animations);
        ADD_FAILURE() << "made with an unknown skill";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "troops.json: troops[0].skill.kind: unknown skill \"Juggler\"");
    }
}

}  // namespace
}  // namespace Tovarin
