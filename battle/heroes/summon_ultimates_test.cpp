/*
 * Checks where the Knight and the Necromancer summon, at what level, for which side and against
 * whom. The fixture's constructor stages two teams, each with a field of one cell; the player's
 * team also has a flag and an inventory. The level cases fill the inventory and the cells and call
 * HighestLevel directly. The other tests spawn a hero and an opponent, cast, step once, and then
 * use Others to pick out the units that have joined the hero's side.
 */
#include "battle/heroes/summon_ultimates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad.h"
#include "battle/army/team_character.h"
#include "battle/heroes/heroes_test_fixture.h"
#include "battle/team/flag_ability.h"

namespace Tovarin::heroes_test {
namespace {

// The player's team unit with its rally flag at (5, 0, -4) and its inventory, and a one-cell field for
// each side.
class SummonUltimatesTest : public HeroesTest {
  protected:
    SummonUltimatesTest() {
        engine::GameObject* teamObject = engine::GameObject::Create("PlayerTeam");
        // The team stays inactive until its group, flag and field are in place, so its components
        // first become active with those references set.
        teamObject->SetActive(false);
        teamObject->AddComponent<TeamCharacter>()->group = playerSide;
        inventory = engine::GameObject::Create("Inventory", teamObject)->AddComponent<InventoryAbility>();
        // The pole is an object of its own, outside the team's tree, so a test can turn it without
        // turning the team.
        flagObject = engine::GameObject::Create("FlagPole");
        flagObject->transform().set_position({5, 0, -4});
        flag = engine::GameObject::Create("Flag", teamObject)->AddComponent<FlagAbility>();
        flag->flag = &flagObject->transform();
        playerCell = Field(*teamObject, playerSide);
        teamObject->SetActive(true);

        // This side gets neither flag nor inventory, so its cell is the only source of a squad
        // level.
        engine::GameObject* enemyTeam = engine::GameObject::Create("EnemyTeam");
        enemyTeam->SetActive(false);
        enemyTeam->AddComponent<TeamCharacter>()->group = enemySide;
        enemyCell = Field(*enemyTeam, enemySide);
        enemyTeam->SetActive(true);

        auto info = std::make_shared<SquadInfo>("Guard");
        info->template_ = Soldier();
        SquadInfo::SquadBuild build;
        // Two of the nine places are filled, numbers 3 and 5, so a summoned squad has two units.
        // Read as three rows of three, they lie on either side of the middle place 4, which agrees
        // with the distance of 1 that the tests expect from the summoning place.
        build.squadBuilding = {false, false, false, true, false, true, false, false, false};
        info->squadLevels = {build};
        guard = info;
        // Has no template and no builds, because it is never summoned: it serves only as a type
        // that the level search must pass over.
        other = std::make_shared<SquadInfo>("Other");
        Step();
    }

    // Builds the chain that HighestLevel follows from a cell to its field and on to the field's
    // team. The cell starts without a squad.
    static ArmyCell* Field(engine::GameObject& team, const CharactersGroupPtr& side) {
        engine::GameObject* fieldObject = engine::GameObject::Create("Field", &team);
        auto* field = fieldObject->AddComponent<ArmyFieldAbility>();
        field->team = side;
        auto* cell = engine::GameObject::Create("Cell", fieldObject)->AddComponent<ArmyCell>();
        cell->armyField = field;
        return cell;
    }

    Character* SpawnKnight(const CharactersGroupPtr& side, engine::Vector3 at) {
        SquadInfoPtr summoned = guard;
        Character* hero = Spawn(Hero<KnightAbility>([this, summoned](KnightAbility& ability) {
                                    ability.spawnSquad = summoned;
                                    ability.effectTemplate = EffectTemplate();
                                }),
                                side, at);
        HeroOf<HeroAbility>(hero)->HeroAbilityEvent.Add([this](HeroAbility*) { ++casts; });
        return hero;
    }
    Character* SpawnNecromancer(const CharactersGroupPtr& side, engine::Vector3 at) {
        // The effect template is left unset here, so the skeletons come without an effect.
        engine::Template skeleton = Soldier();
        Character* hero = Spawn(Hero<NecromancerAbility>([skeleton](NecromancerAbility& ability) {
                                    ability.skeletonTemplate = skeleton;
                                }),
                                side, at);
        HeroOf<HeroAbility>(hero)->HeroAbilityEvent.Add([this](HeroAbility*) { ++casts; });
        return hero;
    }
    // The live characters of a side other than `except`.
    std::vector<Character*> Others(const CharactersGroupPtr& side, const std::vector<Character*>& except) {
        // A slot's character is read only when the slot is marked as existing. The result is in
        // slot order, which the Necromancer test relies on to tell its two skeletons apart.
        std::vector<Character*> found;
        for (int slot = 0; slot < world->SlotCount(); ++slot) {
            if (!world->existingCharacters[slot]) continue;
            Character* unit = world->characters[slot];
            if (unit->group != side) continue;
            if (std::find(except.begin(), except.end(), unit) == except.end()) found.push_back(unit);
        }
        return found;
    }
    static std::vector<CharactersGroupPtr> Attacked(Character* unit) {
        return unit->GetAbility<IAgressiveAbility>()->AgressableGroups();
    }

    InventoryAbility* inventory = nullptr;
    FlagAbility* flag = nullptr;
    engine::GameObject* flagObject = nullptr;
    ArmyCell* playerCell = nullptr;
    ArmyCell* enemyCell = nullptr;
    SquadInfoPtr guard;
    SquadInfoPtr other;
};

// An absent field level leaves that cell without a squad, which is not the same as a squad at
// level 0.
struct LevelCase {
    const char* name;
    std::vector<int> inventoryLevels;
    std::optional<int> fieldLevel;
    std::optional<int> enemyFieldLevel;
    int expected;
};

class KnightLevelTest : public SummonUltimatesTest, public ::testing::WithParamInterface<LevelCase> {};

// The highest owned level of the type: the inventory and the side's own field count, the other side's
// field and other types do not.
TEST_P(KnightLevelTest, SummonsAtTheHighestLevelTheSideOwns) {
    const LevelCase& c = GetParam();
    for (int level : c.inventoryLevels) inventory->squads.push_back(Squad(guard, level));
    // Level 9 is above every expected result, so counting the wrong type would fail each case.
    inventory->squads.push_back(Squad(other, 9));
    if (c.fieldLevel) playerCell->currentSquad = Squad(guard, *c.fieldLevel);
    // In EnemyFieldIgnored the only squad of the type is the other side's, at level 7, and the
    // answer must still be 0.
    if (c.enemyFieldLevel) enemyCell->currentSquad = Squad(guard, *c.enemyFieldLevel);
    EXPECT_EQ(KnightAbility::HighestLevel(guard.get(), inventory, playerSide.get()), c.expected);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Owned, KnightLevelTest,
                         ::testing::Values(LevelCase{"InventoryAndField", {2}, 4, std::nullopt, 4},
                                           LevelCase{"None", {}, std::nullopt, std::nullopt, 0},
                                           LevelCase{"InventoryAboveField", {1, 6}, 3, std::nullopt, 6},
                                           LevelCase{"EnemyFieldIgnored", {}, std::nullopt, 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's Knight: the squad at its level stands around the flag, on the hero's side, attacking what
// the hero attacks, out of its squad object.
TEST_F(SummonUltimatesTest, TheKnightSummonsItsSquadAtThePlayersFlag) {
    // The inventory holds the type at level 2 and the field at level 4, so the units must arrive
    // at 4.
    inventory->squads.push_back(Squad(guard, 2));
    playerCell->currentSquad = Squad(guard, 4);
    // The hero stands almost 8 units from the flag, so units found 1 unit from the flag cannot
    // have been placed around the hero.
    Character* hero = SpawnKnight(playerSide, {0, 0, -10});
    Spawn(Soldier(), enemySide, {0, 0, 30});
    Cast(hero);
    Step();
    std::vector<Character*> summoned = Others(playerSide, {hero});
    ASSERT_EQ(summoned.size(), 2u);
    for (Character* unit : summoned) {
        EXPECT_EQ(unit->Level(), 4);
        // No parent means the unit was released, which is also why it survives the squad object's
        // destruction.
        EXPECT_EQ(unit->transform().parent(), nullptr);
        EXPECT_EQ(Attacked(unit), Attacked(hero));
        EXPECT_NEAR((unit->transform().position() - engine::Vector3{5, 0, -4}).magnitude(), 1, 1e-4f);
    }
    // Both come from one CreateSquad call and share its squad id.
    EXPECT_EQ(summoned[0]->SquadID(), summoned[1]->SquadID());
    // One effect for the whole squad, at the flag, not one for each unit.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), (engine::Vector3{5, 0, -4}));
}

// A Knight of the other side ignores the player's flag and inventory: it summons around itself, at the
// level of its own side's field.
TEST_F(SummonUltimatesTest, AnEnemyKnightSummonsAroundItselfWithItsOwnFieldsLevel) {
    // A decoy: if the enemy's Knight consulted the player's inventory, its units would come at
    // level 8 instead of 3.
    inventory->squads.push_back(Squad(guard, 8));
    enemyCell->currentSquad = Squad(guard, 3);
    Character* hero = SpawnKnight(enemySide, {0, 0, 10});
    Spawn(Soldier(), playerSide, {0, 0, -30});
    Cast(hero);
    Step();
    std::vector<Character*> summoned = Others(enemySide, {hero});
    ASSERT_EQ(summoned.size(), 2u);
    for (Character* unit : summoned) {
        EXPECT_EQ(unit->Level(), 3);
        EXPECT_NEAR((unit->transform().position() - engine::Vector3{0, 0, 10}).magnitude(), 1, 1e-4f);
        EXPECT_EQ(Attacked(unit), (std::vector<CharactersGroupPtr>{playerSide}));
    }
}

// One skeleton a right vector to either side of the flag (turned a quarter about y, its right is -z).
TEST_F(SummonUltimatesTest, TheNecromancerRaisesTwoSkeletonsBesideTheFlag) {
    // Turned so that the flag's right differs from the world's right; a summon that ignored the
    // flag's rotation would then fail.
    flagObject->transform().set_rotation(engine::Quaternion::AngleAxis(90, engine::Vector3::up));
    engine::Vector3 right = flagObject->transform().right();
    Character* hero = SpawnNecromancer(playerSide, {0, 0, -10});
    Spawn(Soldier(), enemySide, {0, 0, 30});
    Cast(hero);
    Step();
    std::vector<Character*> skeletons = Others(playerSide, {hero});
    ASSERT_EQ(skeletons.size(), 2u);
    std::vector<engine::Vector3> places;
    for (Character* skeleton : skeletons) {
        places.push_back(skeleton->transform().position());
        EXPECT_EQ(Attacked(skeleton), Attacked(hero));
    }
    engine::Vector3 at{5, 0, -4};
    // The first skeleton is expected on the plus side, at (5, 0, -5), and the second on the minus
    // side, at (5, 0, -3), in the order the routine spawns them.
    EXPECT_LT(((places[0] - at) - right).magnitude(), 1e-4f);
    EXPECT_LT(((places[1] - at) + right).magnitude(), 1e-4f);
}

}  // namespace
}  // namespace Tovarin::heroes_test
