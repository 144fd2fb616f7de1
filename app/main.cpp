// The game's main job. Until a window backend exists it runs headless: it boots the platform and the
// framework services, runs frames at a fixed delta and reports what happens on stderr.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_options.h"
#include "engine/core/log.h"
#include "engine/time/player.h"

int main(int argc, char** argv) {
    Tovarin::AppOptions options;
    std::string error;
    if (!Tovarin::ParseAppOptions(argc, argv, options, error)) {
        engine::Log::Error(error);
        engine::Log::Info(Tovarin::AppUsage());
        return 2;
    }
    if (options.help) {
        engine::Log::Info(Tovarin::AppUsage());
        return 0;
    }
    return Tovarin::RunApp(options);
}
