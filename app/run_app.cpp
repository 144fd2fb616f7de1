#include <memory>

#include "app/app_options.h"
#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/text/number_text.h"
#include "engine/time/player.h"
#include "scenes/framework_boot.h"
#include "scenes/main_scene.h"

namespace Tovarin {

int RunApp(const AppOptions& options) {
    if (!options.dataPath.empty()) engine::PersistentData::SetDataPath(options.dataPath);
    std::unique_ptr<engine::SettingsStore> settings = engine::SettingsStore::OpenInDataFolder();
    engine::SettingsStore::Scope settingsScope(*settings);

    engine::Player player;
    engine::Log::Info("Tovarin starting headless: " + std::to_string(options.frames) + " frames at " +
                      engine::FloatToString(options.fps) + " fps, data in " + engine::PersistentData::dataPath());
    Scenes::RegisterAllTypes();
    Scenes::BootFramework();
    Scenes::RegisterMainScene(player.scenes());
    player.scenes().LoadScene(Scenes::kMainSceneName);

    const float delta = 1.0f / options.fps;
    long frame = 0;
    for (; frame < options.frames && !player.quitRequested(); ++frame) player.Step(delta);
    player.Quit();
    engine::Log::Info("Tovarin stopped after " + std::to_string(frame) + " frames");
    return 0;
}

}  // namespace Tovarin
