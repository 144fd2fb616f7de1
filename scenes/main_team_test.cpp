#include "scenes/main_team.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/team/hero_use_ability.h"
#include "battle/team/speed_up_ability.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "meta/battlefield/battle_manager.h"
#include "scenes/main_pointer.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/save/save_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

void Press(MainGame& game, const char* page, const char* button) {
    WaitFor(game, page);
    engine::Button* target = FindPageButton(*UIStateController::Instance(), page, button);
    ASSERT_NE(target, nullptr) << page << " has no " << button;
    target->Click();
}

TeamCharacter* PlayerTeam() {
    BattleManager* battle = BattleManager::Instance();
    return battle ? battle->player.get() : nullptr;
}

TEST(MainTeamTest, ThePlayersTeamCarriesTheBattleControls) {
    MainGame game;
    TeamCharacter* team = PlayerTeam();
    ASSERT_NE(team, nullptr);
    auto* flag = team->GetAbility<FlagAbility>();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(team->GetAbility<IRallyFlag>(), flag);
    EXPECT_NE(team->GetAbility<HeroUseAbility>(), nullptr);
    EXPECT_NE(team->GetAbility<AutoAbility>(), nullptr);
    EXPECT_NE(team->GetAbility<SpeedUpAbility>(), nullptr);
    ASSERT_TRUE(flag->flag);
    EXPECT_TRUE(flag->warrior);
    EXPECT_GT(flag->reloadTime, 0);
    EXPECT_GT(flag->reloadAccumulateTime, 0);
    // Outside a war the flag is neither seen nor working.
    EXPECT_FALSE(flag->IsActive());
    EXPECT_FALSE(flag->flag->gameObject().activeSelf());
    // Without VIP the speed-up stays held off.
    EXPECT_FALSE(team->GetAbility<SpeedUpAbility>()->IsActive());
}

// In a campaign battle a tap on the field moves the flag there and saves it; with auto-cast switched on
// by its button the two ready reinforcements come from the flag one spacing apart, on the player's side.
TEST(MainTeamTest, ATapPlacesTheFlagAndReinforcementsArrive) {
    MainGame game;
    Press(game, "HomePage", MainScreens::kPlayButton);
    Press(game, "BattleSettingsPage", MainScreens::kFightButton);
    WaitFor(game, "FightPage");
    WarManager* war = WarManager::Instance();
    for (int frame = 0; frame < 300 && !war->IsWarRunning(); ++frame) game.Step();
    ASSERT_TRUE(war->IsWarRunning());
    FlagAbility* flag = PlayerTeam()->GetAbility<FlagAbility>();
    ASSERT_TRUE(flag->IsActive());
    EXPECT_TRUE(flag->flag->gameObject().activeSelf());
    EXPECT_EQ(flag->warriorsAccumulated, 2);

    // A cell of the player's field, two rows back from the front.
    ArmyCell* cell = ArmyManager::Instance()->playerArmy->armyCells[2 * 7 + 1].get();
    engine::Vector2 point;
    ASSERT_TRUE(ScreenPointOf(*cell, point));
    PointerGesture tap = PointerGesture::Tap(point);
    while (tap.Feed()) game.Step();
    engine::Vector3 placed = flag->FlagPosition();
    engine::Vector3 target = cell->transform().position();
    // On the ground just under the cell (a cell is 3.5 wide).
    EXPECT_NEAR(placed.x, target.x, 1.0f);
    EXPECT_NEAR(placed.z, target.z, 1.0f);
    engine::Vector3 saved = SaveManager::LoadMainData()->flagPosition;
    EXPECT_FLOAT_EQ(saved.x, placed.x);
    EXPECT_FLOAT_EQ(saved.z, placed.z);
    EXPECT_EQ(flag->warriorsAccumulated, 2) << "the spacing timer still runs at the start";

    engine::Button* autoCast = PlayerTeam()->GetAbility<AutoAbility>()->button.get();
    ASSERT_NE(autoCast, nullptr);
    autoCast->Click();
    ASSERT_TRUE(flag->IsAutoUse());

    std::vector<double> arrivals;
    for (int frame = 0; frame < 600 && arrivals.size() < 2 && war->IsWarRunning(); ++frame) {
        size_t before = flag->warriors.size();
        int ready = flag->warriorsAccumulated;
        game.Step();
        if (flag->warriorsAccumulated < ready) {
            arrivals.push_back(engine::Time::unscaledTime());
            ASSERT_EQ(flag->warriors.size(), before + 1);
            Character* warrior = flag->warriors.back().get();
            ASSERT_NE(warrior, nullptr);
            EXPECT_EQ(warrior->group, war->playersGroup);
            EXPECT_NEAR(warrior->transform().position().x, placed.x, 0.5f);
            EXPECT_NEAR(warrior->transform().position().z, placed.z, 0.5f);
        }
    }
    ASSERT_EQ(arrivals.size(), 2u);
    // Frame times summed as floats may take one frame more than the spacing.
    EXPECT_GE(arrivals[1] - arrivals[0], flag->reloadAccumulateTime - 1e-3);
    EXPECT_LE(arrivals[1] - arrivals[0], flag->reloadAccumulateTime + MainGame::kFrame + 1e-3);
}

}  // namespace
}  // namespace Tovarin::Scenes
