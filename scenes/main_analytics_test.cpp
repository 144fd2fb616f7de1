/*
 * Checks that the statistics object is in the built scene and that the cheat manager and its
 * buttons depend on the developer build flag.
 */
#include "scenes/main_analytics.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "meta/analytics/cheat_manager.h"
#include "meta/analytics/level_analytics_controller.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/testing/main_game.h"

namespace Tovarin::Scenes {
namespace {

// Inactive objects are searched too, so a button on a closed page is also found.
engine::Button* FindCheat(const std::string& name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name() == name) return button;
    return nullptr;
}

TEST(MainAnalyticsTest, TheStatisticsAreInTheSceneAndCheatsOnlyInDeveloperBuilds) {
    MainGame game;
    ASSERT_NE(engine::FindObjectOfType<LevelAnalyticsController>(true), nullptr);
#if defined(TOVARIN_DEVELOPER)
    ASSERT_NE(engine::FindObjectOfType<CheatManager>(true), nullptr);
    for (const char* cheat : kCheatButtons) EXPECT_NE(FindCheat(cheat), nullptr) << cheat;
    BagAbility* wallet = MainGame::Wallet();
    // The count is compared with its value before the cheat, so boxes the wallet already holds do
    // not matter: 2 must become 3.
    const int boxes = wallet->SimpleBoxCount();
    engine::FindObjectOfType<CheatManager>(true)->AddTroopLootBox();
    EXPECT_EQ(wallet->SimpleBoxCount(), boxes + 1);
#else
    // A default build registers no cheat action: no cheat button anywhere in the scene.
    for (const char* cheat : kCheatButtons) EXPECT_EQ(FindCheat(cheat), nullptr) << cheat;
#endif
}

}  // namespace
}  // namespace Tovarin::Scenes
