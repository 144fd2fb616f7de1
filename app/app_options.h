#pragma once

#include <cstdint>
#include <string>

namespace Tovarin {

struct AppOptions {
    long frames = 600;
    float fps = 60;
    std::string dataPath;     // empty: the platform default
    std::string timeSources;  // loopback, public or both; empty: the settings' default
    bool fast = false;        // do not pace frames to real time
    int battles = 0;          // above 0: play that many campaign battles by pressing the pages' buttons
    std::uint64_t seed = 1;   // the gameplay random stream's seed for the battles
    bool seedGiven = false;
    bool verbose = false;  // info lines on stderr too, not only warnings and errors
    bool framesGiven = false;
    bool headless = false;      // no window even where a display is
    std::string screenshotDir;  // in a window: pictures of the setup, fight and result pages go there
    bool reportMemory = false;  // with --battles: the resident memory after each battle
    bool help = false;
};

// Parses `--frames N`, `--fps F`, `--data DIR`, `--time-sources MODE`, `--fast`, `--battles N`, `--seed S`,
// `--verbose`, `--headless`, `--report-memory`, `--screenshot-dir DIR`, `--help`. False with a message on bad
// input.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
std::string AppUsage();

// Boots the game, runs the frames and shuts down. Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace Tovarin
