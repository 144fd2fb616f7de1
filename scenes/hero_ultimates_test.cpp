/*
 * Builds a small battlefield from the loaded army content and checks the heroes' ultimates on it.
 * The fixture creates the ability systems and the two sides, Place puts a squad on a side and
 * points its attacks at the other one, and Step moves the player on by fixed frames. The first
 * test compares each hero's ability with the content's tuning. The second follows one Wizard
 * through a refused cast, the cooldown and a cast that stuns the near squad only.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/battlefield_builder.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/squad.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/area_ultimates.h"
#include "battle/heroes/chain_ultimates.h"
#include "battle/heroes/summon_ultimates.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "engine/time/time.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "scenes/unit_templates.h"

namespace Tovarin {
namespace {

// A quarter of a second is exact in binary floating point, so repeated steps add no rounding error
// of their own; four steps make one second.
constexpr float kFrame = 0.25f;

// Looks at the direct children only and skips those without a Character. The result keeps the
// child order, so index 0 is the first unit under the squad object.
std::vector<Character*> UnitsOf(engine::GameObject* squadObject) {
    std::vector<Character*> units;
    for (size_t i = 0; i < squadObject->transform().childCount(); ++i)
        if (auto* unit = squadObject->transform().GetChild(i)->gameObject().GetComponent<Character>())
            units.push_back(unit);
    return units;
}

// Registration sits in a constructor so that it can run as a fixture member, ahead of the members
// declared after it.
struct Types {
    Types() { RegisterBattleArmyTypes(); }
};

// The game's own hero templates in a small battle of the content's two sides.
class HeroUltimatesTest : public ::testing::Test {
  protected:
    // The body runs once all members are built, so the player and the army content already exist
    // when the systems and the battlefield are created.
    HeroUltimatesTest() {
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        BattlefieldParts parts = BattlefieldParts::None();
        parts.war = true;
        parts.areaDamage = true;
        parts.agressive = true;
        field = BuildBattlefield(army, animations, BattlefieldOptions(parts));
    }

    // The name must be a type of the army content, because the lookup result is used without a
    // check. Any side other than the player's counts as the enemy's.
    std::vector<Character*> Place(const std::string& name, const CharactersGroupPtr& side,
                                  engine::Vector3 at) {
        engine::GameObject* cell = engine::GameObject::Create("Cell " + name);
        cell->transform().set_position(at);
        engine::GameObject* squadObject =
            Squad(army.FindType(name)->info, 0).CreateSquad(&cell->transform(), side);
        // Each attack ability gets the opposite side as its whole target list, replacing what was
        // there, so the squads have foes without further setup.
        CharactersGroupPtr foes = side == field.playerSide ? field.enemySide : field.playerSide;
        std::vector<Character*> units = UnitsOf(squadObject);
        for (Character* unit : units) {
            if (auto* melee = unit->GetAbility<MeleeAttackAbility>()) melee->agressableCharacters = {foes};
            if (auto* ranged = unit->GetAbility<RangeAttackAbility>()) ranged->agressableCharacters = {foes};
        }
        return units;
    }
    void Step(int frames = 1) { player.StepFrames(frames, kFrame); }

    // The declaration order matters: the scope holds on to the clock, the types come before the
    // player, and the army is loaded from the animations. Destruction runs the other way round.
    engine::ManualStopwatchClock clock;
    engine::ScopedStopwatchClock clockScope{clock};
    Types types;
    engine::Player player;
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = LoadArmy(animations, engine::Localization::Instance());
    Battlefield field;
};

TEST_F(HeroUltimatesTest, EachHeroCarriesItsUltimateWithTheContentsTuning) {
    struct Case {
        const char* hero;
        bool (*isKind)(HeroAbility*);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. A wrong
    // ability class makes dynamic_cast return null, which fails the check instead of crashing.
    const std::vector<Case> cases = {
        {"Wizard", [](HeroAbility* a) { return dynamic_cast<WizardAbility*>(a) != nullptr; }},
        {"Golem", [](HeroAbility* a) { return dynamic_cast<GolemAbility*>(a) != nullptr; }},
        {"Mars", [](HeroAbility* a) { return dynamic_cast<MarsAbility*>(a) != nullptr; }},
        {"Centaur", [](HeroAbility* a) { return dynamic_cast<CentaurAbility*>(a) != nullptr; }},
        {"Medusa", [](HeroAbility* a) { return dynamic_cast<MedusaAbility*>(a) != nullptr; }},
        {"Genie", [](HeroAbility* a) { return dynamic_cast<GenieAbility*>(a) != nullptr; }},
        {"Zeus",
         [](HeroAbility* a) {
             auto* zeus = dynamic_cast<ZeusAbility*>(a);
             return zeus && !zeus->squadAttacksPerLevel.empty() && zeus->lightningTemplate;
         }},
        {"Barbarian",
         [](HeroAbility* a) {
             auto* barbarian = dynamic_cast<BarbarianAbility*>(a);
             return barbarian && barbarian->throwDistance > 0 && barbarian->axeTransformTarget &&
                    barbarian->axeTemplate;
         }},
        {"Knight",
         [](HeroAbility* a) {
             auto* knight = dynamic_cast<KnightAbility*>(a);
             return knight && knight->spawnSquad && knight->spawnSquad->name() == "Swordsman";
         }},
        {"Necromancer",
         [](HeroAbility* a) {
             auto* necromancer = dynamic_cast<NecromancerAbility*>(a);
             return necromancer && necromancer->skeletonTemplate;
         }},
    };
    // Heroes stay on the field after their turn, so each gets its own place 8 units further on:
    // -20, -12, and so on up to 52 for the tenth.
    float x = -20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        const ArmyContent::UnitType* type = army.FindType(c.hero);
        ASSERT_TRUE(type->ultimate.has_value());
        std::vector<Character*> units = Place(c.hero, field.playerSide, {x, 0, -10});
        x += 8;
        Step();
        // One unit exactly is required before index 0 is read, and it also shows that a hero's
        // squad is the hero alone.
        ASSERT_EQ(units.size(), 1u);
        auto* ability = units[0]->GetAbility<HeroAbility>();
        ASSERT_NE(ability, nullptr);
        EXPECT_TRUE(c.isKind(ability));
        EXPECT_EQ(ability->cooldown, type->ultimate->cooldown);
        ASSERT_NE(ability->ultaAnimation, nullptr);
        EXPECT_EQ(ability->ultaAnimation->name(), "Ultimate");
        EXPECT_TRUE(static_cast<bool>(ability->heroGlowEffect));
    }
    // The cooldown above is compared with the content itself, while these two values are pinned as
    // numbers, so changing them in the content fails here.
    EXPECT_EQ(army.FindType("Wizard")->ultimate->radius, 6);
    EXPECT_EQ(army.FindType("Barbarian")->ultimate->throwDistance, 15);
}

// The near cell is 4 units from the Wizard's, inside the radius of 6 the first test pins, and the
// far cell is 32 away, well outside it.
TEST_F(HeroUltimatesTest, TheWizardStunsTheEnemySquadBesideItWhenItsCooldownIsOver) {
    Character* wizard = Place("Wizard", field.playerSide, {0, 0, -2})[0];
    std::vector<Character*> near = Place("Swordsman", field.enemySide, {0, 0, 2});
    std::vector<Character*> far = Place("Swordsman", field.enemySide, {0, 0, 30});
    Step();
    auto* ability = wizard->GetAbility<HeroAbility>();
    ability->UseHeroAbility();  // held off before the war
    EXPECT_FALSE(near[0]->GetAbility<StunEffectAbility>());
    int casts = 0;
    ability->HeroAbilityEvent.Add([&casts](HeroAbility*) { ++casts; });
    field.war->StartWar();
    float start = static_cast<float>(engine::Time::time());
    // Each pass tries a cast before it steps, so the ability is asked on every frame of the
    // cooldown. The comparison is strict: at a time equal to CooldownEnd the loop still runs and
    // the cast must still be refused.
    while (!(ability->CooldownEnd() < static_cast<float>(engine::Time::time()))) {
        ability->UseHeroAbility();
        Step();
    }
    EXPECT_EQ(casts, 0);
    ability->UseHeroAbility();
    ASSERT_EQ(casts, 1);
    // Guards against a loop that ended at once: with a cooldown of 10, more than 5 seconds must
    // have passed since the war began, which is over 20 steps.
    EXPECT_GT(static_cast<float>(engine::Time::time()), start + ability->cooldown * 0.5f);
    // The stun is looked for one frame after the cast.
    Step();
    for (Character* unit : near) {
        auto* stun = unit->GetAbility<StunEffectAbility>();
        ASSERT_NE(stun, nullptr);
        EXPECT_TRUE(stun->IsActive());
    }
    // A unit out of reach must have no stun ability at all, not merely an inactive one.
    for (Character* unit : far) EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
}

}  // namespace
}  // namespace Tovarin
