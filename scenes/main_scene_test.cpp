/*
 * Runs two complete games one after the other in one process and checks that state reached through
 * static accessors starts anew. The first game lives in an inner block, where the test spends
 * coins, plants hooks, starts a drag and opens a troop panel. The closing brace ends that game
 * before the second one is built. What leaves the block is plain data, instance ids and shared
 * flags, so the later checks never touch an object of the first game.
 */
#include "scenes/main_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/team_character.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/campaign/match_rewards_manager.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/collection/troop_view_panel.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "scenes/testing/main_game.h"
#include "shell/save/save_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using Game = MainGame;
constexpr float kFrame = MainGame::kFrame;

// Two games one after the other in one process: the second finds nothing of the first, neither its
// managers, nor what its wallet spent, nor the hooks it set, nor the item it was dragging.
TEST(MainSceneTest, ASecondGameInTheSameProcessStartsFresh) {
    // Holds a getter rather than a pointer, because the same table is asked once in each game and
    // has to look up the current instance both times.
    struct Manager {
        const char* name;
        std::function<engine::Object*()> instance;
    };
    const std::vector<Manager> managers = {
        {"BattleManager", [] { return BattleManager::Instance(); }},
        {"InventoryManager", [] { return InventoryManager::Instance(); }},
        {"LevelsManager", [] { return LevelsManager::Instance(); }},
        {"MatchRewardsManager", [] { return MatchRewardsManager::Instance(); }},
        {"CardsManager", [] { return CardsManager::Instance(); }},
        {"RareInfoManager", [] { return RareInfoManager::Instance(); }},
        {"ArmyManager", [] { return ArmyManager::Instance(); }},
        {"WarManager", [] { return WarManager::Instance(); }},
        {"GameStateController", [] { return GameStateController::Instance(); }},
        {"UIStateController", [] { return UIStateController::Instance(); }},
        {"SaveManager", [] { return SaveManager::Instance(); }},
    };
    // Filled in table order, so firstIds[i] belongs to managers[i]. Ids are kept instead of
    // addresses, since a new object may be allocated where an old one stood.
    std::vector<engine::InstanceId> firstIds;
    // The hooks capture copies of these shared pointers, so a flag stays valid even if a hook
    // outlives the block that set it.
    auto firstHookCalled = std::make_shared<bool>(false);
    auto firstMineHookCalled = std::make_shared<bool>(false);
    engine::InstanceId firstTroopView = 0;

    {
        Game first;
        for (const Manager& manager : managers) {
            engine::Object* instance = manager.instance();
            ASSERT_NE(instance, nullptr) << manager.name;
            firstIds.push_back(instance->GetInstanceID());
        }
        BagAbility* wallet = Game::Wallet();
        ASSERT_NE(wallet, nullptr);
        ASSERT_EQ(wallet->SoftCoin.Value(), 1000);
        // Leaves 1000 - 300 = 700, so a wallet carried over into the second game would fail the
        // check for 1000 coins below.
        ASSERT_TRUE(wallet->SoftCoin.Spend(300));

        EndBattleButton* button = Game::ContinueButton();
        ASSERT_NE(button, nullptr);
        button->selectPage = [firstHookCalled](int) { *firstHookCalled = true; };
        LevelsManager::Instance()->updateMiners = [firstMineHookCalled] { *firstMineHookCalled = true; };

        // The first game ends in the middle of a drag, with a troop panel open.
        ArmyCell* cell = ArmyManager::Instance()->playerArmy->armyCells[9].get();
        // The squad is dereferenced in the next call, so an empty cell has to stop the test here.
        ASSERT_TRUE(cell->currentSquad);
        SquadInfoUI* held = SquadInfoUI::BeginFromCell(*cell, *cell->currentSquad, 0, engine::Vector2(0, 0));
        ASSERT_NE(held, nullptr);
        // The drag is not finished before the block closes, which leaves the drag target set when
        // the game goes away.
        ASSERT_EQ(SquadInfoUI::DragTarget(), held);
        engine::GameObject::Create("TroopViewPanel")->AddComponent<TroopViewPanel>();
        first.player->Step(kFrame);
        ASSERT_NE(TroopViewPanel::Instance(), nullptr);
        firstTroopView = TroopViewPanel::Instance()->GetInstanceID();
    }

    Game second;
    for (size_t i = 0; i < managers.size(); ++i) {
        engine::Object* instance = managers[i].instance();
        ASSERT_NE(instance, nullptr) << managers[i].name;
        // A stale manager is reported by name and the loop goes on to the next. A null one ends
        // the test, because its id is read here.
        EXPECT_NE(instance->GetInstanceID(), firstIds[i]) << managers[i].name << " of the first game";
    }
    BagAbility* wallet = Game::Wallet();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->SoftCoin.Value(), 1000) << "a new game's coins";
    ASSERT_NE(Game::ContinueButton(), nullptr);
    // Calling an empty std::function throws, so the hook is tested first. Either way only the
    // first game's flag matters.
    if (Game::ContinueButton()->selectPage) Game::ContinueButton()->selectPage(EndBattleButton::kLevelsPage);
    EXPECT_FALSE(*firstHookCalled) << "the first game's page selection";
    // The second game's campaign restarts its own mine's miners.
    ASSERT_TRUE(LevelsManager::Instance()->updateMiners);
    LevelsManager::Instance()->updateMiners();
    EXPECT_FALSE(*firstMineHookCalled) << "the first game's mine hook";
    // Has to come before the pickup below, which sets a drag target of its own.
    EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
    // The second game's troop panel is its own collection screen's.
    ASSERT_NE(TroopViewPanel::Instance(), nullptr);
    EXPECT_NE(TroopViewPanel::Instance()->GetInstanceID(), firstTroopView);

    // Nothing of the first game blocks the second's editor: a cell's squad can be picked up.
    ArmyCell* cell = ArmyManager::Instance()->playerArmy->armyCells[9].get();
    ASSERT_TRUE(cell->currentSquad);
    // Same cell index and arguments as in the first game, so the two pickups differ only in what
    // happened before them.
    SquadInfoUI* held = SquadInfoUI::BeginFromCell(*cell, *cell->currentSquad, 0, engine::Vector2(0, 0));
    EXPECT_NE(held, nullptr);
    EXPECT_EQ(SquadInfoUI::DragTarget(), held);
}

}  // namespace
}  // namespace Tovarin::Scenes
