/*
 * Adds the battle statistics object to the main scene and, in developer builds, a cheat object
 * with its buttons on the settings page. The cheats need that page to stand already, so the
 * screens must be built first.
 */
#include "scenes/main_analytics.h"

#include "engine/core/game_object.h"
#include "meta/analytics/cheat_manager.h"
#include "meta/analytics/level_analytics_controller.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

#if defined(TOVARIN_DEVELOPER)
void BuildCheats(MainScreens& screens) {
    UIStateController::State* settings = screens.controller->FindState(MainScreens::kSettingsPage);
    // Without the settings state, or with no live panel first in it, no cheats are built.
    UIPanel* page = settings && !settings->uiPanels.empty() ? settings->uiPanels.front().get() : nullptr;
    if (!page) return;
    engine::GameObject* object = UiObject("CheatManager", &page->gameObject());
    auto* cheats = object->AddComponent<CheatManager>();
    const engine::Ref<CheatManager> target(cheats);
    // Matched by index with kCheatButtons, so both lists must keep the same order and length:
    // entry 0 ties CheatOpenAllHeroes to OpenAllHeroes.
    void (CheatManager::*actions[])() = {&CheatManager::OpenAllHeroes, &CheatManager::AddTroopLootBox,
                                         &CheatManager::AddHeroLootBox};
    for (size_t i = 0; i < std::size(actions); ++i) {
        engine::Button* button = MakeButton(kCheatButtons[i], object, kCheatButtons[i]);
        cheats->buttons.emplace_back(button);
        MakePanelButton(*button, "", [target, action = actions[i]] {
            if (CheatManager* manager = target.get()) (manager->*action)();
        });
    }
}
#endif

}  // namespace

void BuildAnalytics([[maybe_unused]] MainScreens& screens) {
    engine::GameObject::Create("LevelAnalyticsController")->AddComponent<LevelAnalyticsController>();
#if defined(TOVARIN_DEVELOPER)
    BuildCheats(screens);
#endif
}

}  // namespace Tovarin::Scenes
