#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/flow/war_manager.h"
#include "scenes/testing/main_game.h"
#include "scenes/testing/skill_watch.h"

namespace Tovarin::Scenes {
namespace {

// Squads of every skilled troop type of the content fight on both sides of one battle in the main scene to
// its end, and each skill is seen at work.
TEST(MainSkillsTest, EverySkilledTypeOnBothSidesFightsABattleToItsEndEachSkillFiring) {
    const std::vector<std::string> skilled = {"Cavalry",     "GryphonRider", "Harpy",  "Assassin",
                                              "Hydra",       "Paladin",      "Priest", "Minotaur",
                                              "MoltenGiant", "Elemental"};
    MainGame game;
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    for (size_t i = 0; i < skilled.size(); ++i) {
        float x = -13.5f + 3.0f * static_cast<float>(i);
        ASSERT_NE(PlaceSquad(skilled[i], war->playersGroup, {x, 0, -6}, 2), nullptr) << skilled[i];
        ASSERT_NE(PlaceSquad(skilled[i], war->botGroup, {-x, 0, 6}, 2), nullptr) << skilled[i];
    }
    game.Step();
    SkillWatch watch;
    watch.Look();
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    for (int frame = 0; frame < 30 * 600 && war->IsWarRunning(); ++frame) {
        game.Step();
        watch.Look();
    }
    EXPECT_FALSE(war->IsWarRunning()) << "the battle did not end";
    for (const std::string& kind : skilled) {
        std::printf("skill %s fired %d\n", kind.c_str(), watch.fired[kind]);
        EXPECT_GT(watch.fired[kind], 0) << kind;
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
