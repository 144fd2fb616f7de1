#include "app/app_options.h"
#include "engine/core/log.h"
#include "engine/time/player.h"

namespace Tovarin {

int RunApp(const AppOptions& options) {
    engine::Player player;
    engine::Log::Info("Tovarin starting headless: " + std::to_string(options.frames) + " frames at " +
                      std::to_string(options.fps) + " fps");
    const float delta = 1.0f / options.fps;
    long frame = 0;
    for (; frame < options.frames && !player.quitRequested(); ++frame) player.Step(delta);
    player.Quit();
    engine::Log::Info("Tovarin stopped after " + std::to_string(frame) + " frames");
    return 0;
}

}  // namespace Tovarin
