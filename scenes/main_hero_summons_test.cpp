/*
 * Follows a summoning ultimate through a campaign battle, from finding the hero to the units it
 * raises. The hero is found before the battle so that its unit takes part, auto-cast is switched
 * on once the war runs, and frames are stepped until the first cast. The summoned units are then
 * compared with the flag's position taken at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/summon_ultimates.h"
#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/heroes/heroes_manager.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

// The live units of a type on a side.
std::vector<Character*> UnitsOf(const std::string& type, const CharactersGroup* side) {
    // Units without a squadInfo are dropped before its name is read, and the side is matched by
    // pointer, not by name.
    std::vector<Character*> found;
    for (Character* unit : engine::FindObjectsOfType<Character>())
        if (unit->squadInfo && unit->squadInfo->name() == type && unit->group.get() == side &&
            unit->gameObject().activeInHierarchy())
            found.push_back(unit);
    return found;
}

// The player's found Necromancer, cast by auto-cast in a campaign battle, raises two skeletons of the
// player's side beside the rally flag; the skeleton type is no card of the army registry.
TEST(MainHeroSummonsTest, AFoundNecromancerRaisesSkeletonsAtThePlayersFlagInABattle) {
    MainGame game;
    ArmyManager* army = ArmyManager::Instance();
    SquadInfoPtr necromancer = army->GetHeroInfoByName("Necromancer");
    ASSERT_NE(necromancer, nullptr);
    EXPECT_EQ(army->GetSuqadInfoByName("Skeleton"), nullptr);
    HeroesManager::Instance()->SetFound(necromancer);
    game.Step();
    TeamCharacter* team = BattleManager::Instance()->player.get();
    ASSERT_NE(team, nullptr);
    auto* flag = team->GetAbility<FlagAbility>();
    ASSERT_NE(flag, nullptr);

    ASSERT_TRUE(StartCampaignWar(game));
    WarManager* war = WarManager::Instance();
    team->GetAbility<AutoAbility>()->button->Click();
    ASSERT_TRUE(team->GetAbility<AutoAbility>()->IsAutoUse());
    NecromancerAbility* ultimate = nullptr;
    // With several matches the last one wins; with none the pointer stays null and the assertion
    // stops the test.
    for (Character* unit : UnitsOf("Necromancer", war->playersGroup.get()))
        ultimate = unit->GetAbility<NecromancerAbility>();
    ASSERT_NE(ultimate, nullptr);
    int casts = 0;
    engine::Connection counted = ultimate->HeroAbilityEvent.Add([&casts](HeroAbility*) { ++casts; });
    // Waits at most 1800 frames and stops early at the first cast or when the war ends, so a hero
    // that never casts fails the test and does not hang it.
    for (int frame = 0; frame < 60 * 30 && war->IsWarRunning() && casts == 0; ++frame) game.Step();
    counted.Disconnect();
    ASSERT_GT(casts, 0) << "the hero never cast";
    // The flag is read before the two further frames, so the skeletons are measured against where
    // it stood when the cast was seen.
    engine::Vector3 at = flag->FlagPosition();
    game.Step(2);
    std::vector<Character*> skeletons = UnitsOf("Skeleton", war->playersGroup.get());
    ASSERT_EQ(skeletons.size(), 2u);
    for (Character* skeleton : skeletons)
        EXPECT_LT((skeleton->transform().position() - at).magnitude(), 3) << "not beside the flag";
}

}  // namespace
}  // namespace Tovarin::Scenes
