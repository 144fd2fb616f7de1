/*
 * Runs the aura and trigger skills on real units in a small battlefield, frame by frame. The
 * fixture builds unit templates with a skill on a child object, spawns pooled copies on two
 * opposing sides, and strikes them directly through their health ability. Spawning a unit also
 * plays one frame, so passive skills are already running while a scene is being set up. Effects
 * made by the skills are recorded in the fixture, which lets tests tell made, showing and
 * destroyed ones apart. Reach is probed by placing units just inside and exactly on a radius.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/army/battlefield_builder.h"
#include "battle/auras/hydra_ability.h"
#include "battle/auras/paladin_ability.h"
#include "battle/auras/register_battle_auras_types.h"
#include "battle/auras/trigger_skills.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/flow/war_manager.h"
#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/soldier_builder.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin {
namespace {

// Seconds per frame; a quarter is exact in binary, so summed frame times carry no rounding error
// and 8 frames are exactly 2 s.
constexpr float kFrame = 0.25f;

// Registers the component types from its constructor, so holding one as a member is enough to have
// them ready.
struct AurasTestTypes {
    AurasTestTypes() {
        RegisterBattleAurasTypes();
        RegisterBattleAttackTypes();
        RegisterBattleTestingTypes();
    }
};

CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

// Holds one battlefield with a war that is not started; a test that needs it running calls
// StartWar after placing its own units.
class AurasTest : public ::testing::Test {
  protected:
    AurasTest() {
        // Starts from no parts and switches on the war alone.
        BattlefieldParts parts = BattlefieldParts::None();
        parts.war = true;
        Battlefield field =
            BuildBattlefield(BattlefieldAssets(playerSide, enemySide), BattlefieldOptions(parts));
        war = field.war;
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    }

    // A soldier with a melee attack of `damage`; `skill` builds the child "Skill" when given.
    engine::Template Soldier(float health, float defense, std::function<void(engine::GameObject&)> skill = {},
                             float damage = 10, const std::string& name = "Soldier") {
        // Melee unit whose attack rate is fixed at 2; without `skill` no child object is added,
        // which makes a plain target.
        SoldierBuilder soldier(name);
        soldier.Health(health, defense);
        UnitBlueprint::Attack attack;
        attack.damage = damage;
        attack.attackRate = 2;
        soldier.Attack(attack);
        if (skill) soldier.Child("Skill", std::move(skill));
        return soldier.Build();
    }
    // Puts a T on the child object and lets `setup` fill in its values. The builder keeps its own
    // copy of `setup`, because it runs when a unit is instantiated, after this call has returned.
    template <class T>
    engine::Template Skilled(float health, float defense, std::function<void(T&)> setup = {},
                             float damage = 10) {
        return Soldier(
            health, defense,
            [setup](engine::GameObject& object) {
                T* skill = object.AddComponent<T>();
                if (setup) setup(*skill);
            },
            damage, "Skilled");
    }
    // The effects the skills made that are showing (pooled copies wait hidden).
    int ShownEffects() const {
        // A destroyed effect gives null from its reference and a pooled one is inactive; neither
        // counts as showing.
        int shown = 0;
        for (const auto& effect : effects)
            if (effect.get() && effect->activeInHierarchy()) ++shown;
        return shown;
    }
    // Effects the skills make are counted here.
    engine::Template Effect(const std::string& name = "Effect") {
        // The builder writes through a pointer to the fixture's list, so the template must not be
        // instantiated after the fixture is gone. An entry is added when an object is built, and
        // it stays in the list after that object is destroyed.
        auto* made = &effects;
        return engine::Template(name, [made](engine::GameObject& object) { made->emplace_back(&object); });
    }

    // A pooled copy on `side` (under `parent` when given), initialized by the end of the frame.
    Character* Spawn(const engine::Template& unit, const CharactersGroupPtr& side,
                     engine::Vector3 position = {}, engine::Transform* parent = nullptr) {
        // The side and its targets are set before the frame is played, so the unit's first frame
        // already sees them. A unit not on the player side is aimed at the player side.
        Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
            unit, parent, position, engine::Quaternion::identity);
        character->group = side;
        character->GetAbility<IAgressiveAbility>()->SetAgressableGroups(
            {side == playerSide ? enemySide : playerSide});
        Step();
        return character;
    }
    void Step(int frames = 1) { player.StepFrames(frames, kFrame); }
    // With a bystander far off on each side: a war needs both sides.
    void StartWar() {
        // At 40 units from the origin the bystanders are outside the reach of the skills under
        // test. They also take two frames to spawn, and a third follows the start.
        Spawn(Soldier(100, 0), playerSide, {0, 0, -40});
        Spawn(Soldier(100, 0), enemySide, {0, 0, 40});
        war->StartWar();
        Step();
    }
    static HealthAbility* HealthOf(Character* unit) { return unit->GetAbility<HealthAbility>(); }
    static IAttackAbility* AttackOf(Character* unit) { return unit->GetAbility<IAttackAbility>(); }
    // Only the amount is filled in; the first two fields of the hit stay at their defaults. The
    // hit lands at once, without a frame passing.
    static void Hit(Character* unit, float amount) { HealthOf(unit)->Damage({{}, {}, amount}); }
    // The defence a hit on `unit` meets, its modifiers applied.
    static float DefenseMet(Character* unit) {
        // Feeds the base defence through the modifiers in list order, skipping handles whose
        // modifier is gone. For 80 under one hydra this gives 30; two stacked ones would give 0.
        HealthAbility* health = HealthOf(unit);
        float defense = health->Defense();
        for (const auto& handle : health->DefenseModifiers)
            if (IDefenseModifier* modifier = handle.get()) defense = modifier->ModifyDefense(defense);
        return defense;
    }

    // Declared first, so the types are registered before the player and the sides are made and
    // before the constructor body builds the battlefield.
    AurasTestTypes types;
    engine::Player player;
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    WarManager* war = nullptr;
    std::vector<engine::Ref<engine::GameObject>> effects;
};

// ---- Hydra ----

struct HydraCase {
    // Defence of the unit before the aura.
    float defense;
    // Defence expected under the aura.
    float met;
};

class HydraDefenseTest : public AurasTest, public ::testing::WithParamInterface<HydraCase> {};

TEST_P(HydraDefenseTest, LowersTheDefenceOfEnemiesWithinReachOutsideAWarToo) {
    Character* hydra = Spawn(Skilled<HydraAbility>(500, 0), playerSide);
    // The height of 5 puts it about 12.9 away in space but 11.9 on the ground, so it is reached
    // only because height is ignored.
    Character* near = Spawn(Soldier(500, GetParam().defense), enemySide, {11.9f, 5, 0});
    // Exactly on the radius of 12, which counts as outside.
    Character* far = Spawn(Soldier(500, GetParam().defense), enemySide, {0, 0, 12});
    Character* own = Spawn(Soldier(500, GetParam().defense), playerSide, {3, 0, 0});
    // Two frames make one full cycle of the aura: one schedules the job, the other applies it.
    Step(2);
    ASSERT_FALSE(war->IsWarRunning());
    EXPECT_EQ(DefenseMet(near), GetParam().met);
    EXPECT_EQ(DefenseMet(far), GetParam().defense);
    EXPECT_EQ(DefenseMet(own), GetParam().defense);
    Hit(near, 100);
    // Defence is taken off the hit: 100 against 30 costs 70 and leaves 430, and against 0 it
    // leaves 400.
    EXPECT_EQ(HealthOf(near)->Health(), 400 + GetParam().met);
    (void)hydra;
}

// 30 less 50 stops at 0, while 80 less 50 gives 30.
INSTANTIATE_TEST_SUITE_P(Defences, HydraDefenseTest, ::testing::Values(HydraCase{30, 0}, HydraCase{80, 30}));

TEST_F(AurasTest, TwoHydrasDoNotStackAndTheAuraLiftsWhenTheVictimLeaves) {
    engine::Template hydra = Skilled<HydraAbility>(
        500, 0, [this](HydraAbility& skill) { skill.effectTemplate = Effect("Marker"); });
    Character* first = Spawn(hydra, playerSide);
    Character* second = Spawn(hydra, playerSide, {2, 0, 0});
    Character* victim = Spawn(Soldier(500, 80), enemySide, {1, 0, 1});
    Step(2);
    // Stacked auras would take 80 to 30 and then to 0. The single modifier and the single marker
    // show that the second hydra left the victim alone altogether.
    EXPECT_EQ(DefenseMet(victim), 30);
    EXPECT_EQ(HealthOf(victim)->DefenseModifiers.size(), 1u);
    EXPECT_EQ(effects.size(), 1u);

    victim->SetPosition({40, 0, 0});
    // Four frames are two full cycles, enough for a job that sees the new position to be scheduled
    // and applied, whichever half comes first.
    Step(4);
    EXPECT_EQ(DefenseMet(victim), 80);
    // The list itself need not be empty: the hydras stand within each other's reach and are
    // counted too, since the job does not look at sides.
    for (const HydraAbility::CountedSlot& counted : first->GetAbility<HydraAbility>()->AffectedCharacters())
        EXPECT_NE(counted.slot, victim->ID.value);
    EXPECT_EQ(second->GetAbility<HydraAbility>()->EffectCount(), 0);
    // One more frame lets the destruction of the marker take effect before the reference is
    // checked.
    Step();
    EXPECT_FALSE(effects[0].get());
}

TEST_F(AurasTest, AHydraDebuffsTheNewOccupantOfAReusedSlot) {
    Spawn(Skilled<HydraAbility>(500, 0), playerSide);
    Character* victim = Spawn(Soldier(50, 30), enemySide, {1, 0, 0});
    Step(2);
    int slot = victim->ID.value;
    ASSERT_EQ(DefenseMet(victim), 0);
    // With its defence at 0 the full 100 lands on 50 health and kills it.
    Hit(victim, 100);
    Step(8);  // back in the pool, its slot freed
    Character* next = Spawn(Soldier(50, 30, {}, 10, "Other"), enemySide, {1, 0, 0});
    // Without the same slot the test would prove nothing. The job passes over freed slots, so the
    // old entry can still be counted here, and only the differing instance id shows that the
    // occupant is new.
    ASSERT_EQ(next->ID.value, slot);
    Step(2);
    EXPECT_EQ(DefenseMet(next), 0);
}

// ---- Paladin ----

class PaladinTest : public AurasTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses whether a hydra takes the paladins' defence from 5 to 0 first; the outcome
// must be the same both ways.
TEST_P(PaladinTest, ALethalHitLeavesOneHealthAndShieldsTheSquadForTwoSeconds) {
    bool underHydra = GetParam();
    engine::GameObject* squad = engine::GameObject::Create("Squad");
    engine::Template paladin = Skilled<PaladinAbility>(10, 5);
    // The shared parent is what makes these two a squad; the outsider has none and stands for
    // itself.
    Character* struck = Spawn(paladin, playerSide, {}, &squad->transform());
    Character* sibling = Spawn(paladin, playerSide, {1, 0, 0}, &squad->transform());
    Character* outsider = Spawn(paladin, playerSide, {2, 0, 0});
    if (underHydra) {
        Spawn(Skilled<HydraAbility>(500, 0), enemySide, {0, 0, 3});
        // The spawn has played one frame already; two more guarantee a whole cycle, so the aura is
        // applied before the war starts.
        Step(2);
        ASSERT_EQ(DefenseMet(struck), 0);
    }
    StartWar();
    // The first one spawned leads, and the sibling refers to it.
    EXPECT_EQ(sibling->GetAbility<PaladinAbility>()->Leader(), struck->GetAbility<PaladinAbility>());

    Hit(struck, 100);
    EXPECT_EQ(HealthOf(struck)->Health(), 1);
    EXPECT_EQ(struck->GetAbility<PaladinAbility>()->State(), PaladinAbility::AbilityState::InProgress);
    // While the shield is up, neither the struck one nor its sibling loses health. The sibling was
    // not hit before, so it stays at its full 10.
    Hit(struck, 100);
    Hit(sibling, 100);
    EXPECT_EQ(HealthOf(struck)->Health(), 1);
    EXPECT_EQ(HealthOf(sibling)->Health(), 10);
    Hit(outsider, 100);
    EXPECT_EQ(HealthOf(outsider)->Health(), 1);  // its own shield, not the squad's

    Step(7);  // 1.75 s
    Hit(sibling, 100);
    EXPECT_EQ(HealthOf(sibling)->Health(), 10);
    // Together with the 7 frames above this makes 2.25 s, past the end of the shield.
    Step(2);
    EXPECT_EQ(struck->GetAbility<PaladinAbility>()->State(), PaladinAbility::AbilityState::Done);
    // The shield works once for the whole squad: the sibling dies as well, although its own health
    // had never been brought down.
    Hit(struck, 100);
    Hit(sibling, 100);
    EXPECT_FALSE(HealthOf(struck)->IsAlive());
    EXPECT_FALSE(HealthOf(sibling)->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Defences, PaladinTest, ::testing::Bool());

TEST_F(AurasTest, APooledPaladinLeavesItsSquad) {
    engine::GameObject* squad = engine::GameObject::Create("Squad");
    engine::Template paladin = Skilled<PaladinAbility>(10, 0);
    Character* first = Spawn(paladin, playerSide, {}, &squad->transform());
    Character* second = Spawn(paladin, playerSide, {1, 0, 0}, &squad->transform());
    StartWar();
    PaladinAbility* kept = first->GetAbility<PaladinAbility>();
    // The list includes the paladin itself, so two members give 2 and the one left behind gives 1.
    ASSERT_EQ(kept->SiblingList()->size(), 2u);
    // Returning a unit to the pool keeps the object, so `second` can still be asked for its leader
    // afterwards.
    LifetimeManagement::LifetimePool::RestoreInstance(&second->gameObject());
    Step();
    EXPECT_EQ(kept->SiblingList()->size(), 1u);
    EXPECT_EQ(second->GetAbility<PaladinAbility>()->Leader(), nullptr);
}

// ---- Minotaur ----

TEST_F(AurasTest, AMinotaurRagesOnceBelowThirtyPercentAndCalmsInThePool) {
    engine::Template minotaur = Skilled<MinotaurAbility>(
        100, 0, [this](MinotaurAbility& skill) { skill.lowHealthEffect = Effect(); }, 20);
    Character* unit = Spawn(minotaur, playerSide);
    auto* skill = unit->GetAbility<MinotaurAbility>();
    // Taken before the first hit, as the reference for both the raging and the calmed rate.
    float rate = AttackOf(unit)->AttackRate();
    Hit(unit, 60);
    Hit(unit, 9);  // 31 %
    EXPECT_FALSE(skill->Raging());
    EXPECT_EQ(AttackOf(unit)->Damage(), 20);
    // Rage needs health strictly under 30 %: 100 - 60 - 9 leaves 31, and 2 more leave 29. Damage
    // then goes from 20 to 26, a factor of 1.3.
    Hit(unit, 2);  // 29 %
    EXPECT_TRUE(skill->Raging());
    EXPECT_FLOAT_EQ(AttackOf(unit)->Damage(), 26);
    EXPECT_FLOAT_EQ(AttackOf(unit)->AttackRate(), rate * 0.7f);
    EXPECT_EQ(ShownEffects(), 1);
    // A further hit below the threshold must not apply rage again, which would bring the rate to
    // 0.49 of the original and show a second effect.
    Hit(unit, 2);
    EXPECT_FLOAT_EQ(AttackOf(unit)->AttackRate(), rate * 0.7f);
    EXPECT_EQ(ShownEffects(), 1);

    // Back in the pool it is calm again: its next life starts at the template's pace.
    LifetimeManagement::LifetimePool::RestoreInstance(&unit->gameObject());
    Step();
    EXPECT_FALSE(skill->Raging());
    EXPECT_FLOAT_EQ(AttackOf(unit)->AttackRate(), rate);
    EXPECT_EQ(ShownEffects(), 0);
}

// ---- Priest ----

TEST_F(AurasTest, APriestHealsItsSideOnItsFirstHitOnly) {
    engine::Template priest = Skilled<PriestAbility>(100, 0, [](PriestAbility& skill) {
        // The spawned priest heals by the first entry, 15.
        skill.healsPerLevel = {15, 30};
    });
    Character* healer = Spawn(priest, playerSide);
    Character* ally = Spawn(Soldier(100, 0), playerSide, {4.9f, 0, 0});
    // Exactly 5 away from the healer, which is just out of reach; the ally at 4.9 is within it.
    Character* farAlly = Spawn(Soldier(100, 0), playerSide, {5, 0, 0});
    Character* enemy = Spawn(Soldier(100, 0), enemySide, {1, 0, 0});
    // The others are wounded before the priest is, because the priest's own first hit is what sets
    // off the heal.
    for (Character* unit : {ally, farAlly, enemy}) Hit(unit, 50);
    Hit(healer, 50);
    Step();
    // The priest heals itself too: 100 - 50 + 15 = 65.
    EXPECT_EQ(HealthOf(healer)->Health(), 65);
    EXPECT_EQ(HealthOf(ally)->Health(), 65);
    EXPECT_EQ(HealthOf(farAlly)->Health(), 50);
    EXPECT_EQ(HealthOf(enemy)->Health(), 50);
    // The ally staying at 65 shows that a second hit brings no second heal.
    Hit(healer, 10);
    Step(2);
    EXPECT_EQ(HealthOf(ally)->Health(), 65);
}

TEST_F(AurasTest, APriestWithoutHealsCannotHeal) {
    // No setup is passed, so the heal list keeps its default.
    Character* healer = Spawn(Skilled<PriestAbility>(100, 0), playerSide);
    Character* ally = Spawn(Soldier(100, 0), playerSide, {1, 0, 0});
    Hit(ally, 50);
    Hit(healer, 50);
    Step(2);
    EXPECT_EQ(HealthOf(ally)->Health(), 50);
}

// ---- Molten giant ----

TEST_F(AurasTest, AMoltenGiantsExplosionSparesItsSide) {
    // The attack damage of 40 is also what the explosion deals, hence the 60 left to the enemy.
    engine::Template giant = Skilled<MoltenGiantAbility>(
        100, 0, [this](MoltenGiantAbility& skill) { skill.explosionTemplate = Effect(); }, 40);
    Character* unit = Spawn(giant, playerSide);
    Character* ally = Spawn(Soldier(100, 0), playerSide, {1, 0, 0});
    Character* enemy = Spawn(Soldier(100, 0), enemySide, {0, 0, 4.9f});
    // On the edge of the blast at 5, so untouched; the enemy at 4.9 is hit.
    Character* farEnemy = Spawn(Soldier(100, 0), enemySide, {5, 0, 0});
    Hit(unit, 100);
    // Checked before another frame passes: the lethal hit itself makes the effect.
    EXPECT_EQ(effects.size(), 1u);
    Step();
    EXPECT_EQ(HealthOf(ally)->Health(), 100);
    EXPECT_EQ(HealthOf(enemy)->Health(), 60);
    EXPECT_EQ(HealthOf(farEnemy)->Health(), 100);
}

// ---- Elemental ----

TEST_F(AurasTest, AnElementalSplitsIntoTwoMinionsEitherSideOfIt) {
    // The minion's own damage of 7 must not show up later, since a split minion gets half of the
    // elemental's 22, which is 11.
    engine::Template minion = Soldier(
        30, 0, [](engine::GameObject& object) { object.AddComponent<ElementalMinionAbility>(); }, 7,
        "Minion");
    engine::Template elemental = Skilled<ElementalAbility>(
        100, 0,
        [=, this](ElementalAbility& skill) {
            skill.minionTemplate = minion;
            skill.spawnEffect = Effect();
        },
        22);
    // Placed on the enemy side, so that inheriting the side and aiming at the player side can be
    // told from a default.
    Character* unit = Spawn(elemental, enemySide, {3, 0, 3});
    StartWar();
    Hit(unit, 100);
    Step(2);
    std::vector<Character*> minions;
    CharacterSystem* world = CharacterSystem::Instance();
    // Minions are looked up in the world by slot. The flag is tested first, as a slot without a
    // live character must not be followed.
    for (int slot = 0; slot < world->SlotCount(); ++slot)
        if (world->existingCharacters[slot] && world->characters[slot]->GetAbility<ElementalMinionAbility>())
            minions.push_back(world->characters[slot]);
    ASSERT_EQ(minions.size(), 2u);
    // Each appears 1 unit from the elemental along x, the one on the positive side taking the
    // lower slot.
    EXPECT_EQ(minions[0]->transform().position(), engine::Vector3(4, 0, 3));
    EXPECT_EQ(minions[1]->transform().position(), engine::Vector3(2, 0, 3));
    for (Character* spawned : minions) {
        EXPECT_EQ(spawned->group, enemySide);
        EXPECT_EQ(AttackOf(spawned)->Damage(), 11);
        EXPECT_EQ(spawned->GetAbility<IAgressiveAbility>()->AgressableGroups(),
                  std::vector<CharactersGroupPtr>{playerSide});
    }
    EXPECT_EQ(ShownEffects(), 1);
}

}  // namespace
}  // namespace Tovarin
