/*
 * Runs the game from its boot scene for a test. The constructor points persistent data at a
 * temporary folder, starting builds the player, registers types and scenes and loads the boot
 * scene, and the destructor unwinds this. Stepping goes through the player, so it needs a started
 * game.
 */
#include "scenes/testing/boot_game.h"

#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "engine/ui/button.h"
#include "scenes/boot_scene.h"
#include "scenes/framework_boot.h"
#include "scenes/main_scene.h"
#include "shell/boot/loading_scene.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::Scenes {

BootGame::BootGame(bool start) : settingsScope(settings) {
    engine::PersistentData::SetDataPath(folder.string());
    if (start) Start();
}

void BootGame::Start(bool instantClock) {
    player = std::make_unique<engine::Player>();
    RegisterAllTypes();
    BootFramework();
    if (instantClock)
        if (CloudTimeManager* clock = CloudTimeManager::Instance()) {
            // Without a source the fetch fails at once and is not tried again by itself.
            clock->cloudTimeFormats.clear();
            clock->Reconnect();
            Step(2);
            // The time is set before the loaded flag and the event, so listeners that read the
            // clock see noon.
            CloudTimeManager::Shared()->now =
                engine::DateTime(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);
            clock->IsLoaded = true;
            clock->onLoadTimeData.Invoke();
        }
    RegisterMainScene(player->scenes());
    RegisterBootScene(player->scenes(), kMainSceneName);
    player->scenes().LoadScene(kBootSceneName);
}

BootGame::~BootGame() {
    // The player is null if the game was never started. It goes before the data path is cleared,
    // so files written while quitting still belong to the temporary folder.
    if (player) player->Quit();
    player.reset();
    engine::PersistentData::SetDataPath("");
}

LoadingScene* BootGame::Loading() {
    return engine::FindObjectOfType<LoadingScene>();
}

engine::Button* BootGame::ShownButton(const char* name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
        if (button->name() == name && button->gameObject().activeInHierarchy() && button->IsInteractable())
            return button;
    return nullptr;
}

}  // namespace Tovarin::Scenes
