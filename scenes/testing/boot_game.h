#pragma once

#include <memory>

#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"

namespace engine {
class Button;
}

namespace Tovarin {
class LoadingScene;
}

namespace Tovarin::Scenes {

// One game as `tovarin` starts it: the boot scene first, which activates the main scene. The data folder
// and settings are its own (a new install unless settings are put there before `Start`). The trusted
// clock is held off the network and counts as loaded before the boot begins (an instant clock), unless
// `instantClock` is false.
class BootGame {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit BootGame(bool start = true);
    ~BootGame();
    BootGame(const BootGame&) = delete;
    BootGame& operator=(const BootGame&) = delete;

    void Start(bool instantClock = true);
    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    // The boot scene's conductor; null once the main scene has replaced it.
    static LoadingScene* Loading();
    // The boot's button of that name when it shows, else null.
    static engine::Button* ShownButton(const char* name);

    engine::ManualStopwatchClock clock;
    engine::ScopedStopwatchClock clockScope{clock};
    engine::TempFolder folder{"tovarin-boot"};
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    std::unique_ptr<engine::Player> player;
};

}  // namespace Tovarin::Scenes
