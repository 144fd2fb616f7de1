/*
 * Turns the command line into an AppOptions and supplies the usage text. ParseAppOptions walks the
 * arguments once from left to right; each branch checks its own option, and the first bad one
 * stops the walk with a message in error. Options that are not named keep what the caller put in
 * out, and a repeated option takes its last value. Nothing is printed or run here.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>

namespace Tovarin {

namespace {
// from_chars skips no leading blanks or plus sign, and the end test refuses leftovers: "60"
// passes, "60x" and an empty text fail. After "60x" out already holds 60, so it counts only when
// the result is true.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string AppUsage() {
    return "usage: tovarin [--frames N] [--fps F] [--data DIR] [--time-sources MODE] [--fast] [--verbose]\n"
           "              [--headless] [--screenshot-dir DIR]\n"
           "       tovarin --battles N [--data DIR] [--seed S] [--report-memory]\n"
           "  With a display the game opens its window (until it is closed, or for --frames N); without "
           "one,\n"
           "  or with --headless, it runs headless.\n"
           "  --frames N  frames to run (default 600 headless)\n"
           "  --battles N play N campaign battles by themselves and print them; headless as fast as\n"
           "              possible, in the window at the frame rate\n"
           "  --headless  never open the window\n"
           "  --screenshot-dir DIR  in the window, save setup.png, fight.png and result.png there\n"
           "  --seed S    seed of the battles' random stream (default 1)\n"
           "  --report-memory  with --battles, print the resident memory after each battle\n"
           "  --fps F     fixed frame rate of the headless run (default 60)\n"
           "  --data DIR  folder for saves and settings (default $XDG_DATA_HOME/tovarin)\n"
           "  --time-sources MODE  where the trusted clock asks for the time: loopback (this machine),\n"
           "                       public (the public time services) or both\n"
           "  --fast      run frames as fast as possible instead of in real time\n"
           "  --verbose   also log info lines (warnings and errors are always logged, on stderr)";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like: "--data --fast" makes "--fast" the
        // folder. Its ++i moves the outer loop as well, which keeps the value from being read as
        // an option.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // Asking for help does not end the walk, so a bad option after it still gives false.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--fast") {
            out.fast = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--report-memory") {
            out.reportMemory = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--screenshot-dir") {
            if (!value(v)) return false;
            out.screenshotDir = v;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            // Tells a given "--frames 600" from the default 600.
            out.framesGiven = true;
            if (!ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames wants a whole number of frames, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--battles") {
            if (!value(v)) return false;
            // 0 is refused because in AppOptions it stands for no battles asked for. A number too
            // big for an int already fails in ParseNumber.
            if (!ParseNumber(v, out.battles) || out.battles < 1 || out.battles > 100000) {
                error = "--battles wants a number of battles from 1 to 100000, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // seed is unsigned, so from_chars refuses a minus sign instead of wrapping "-1" round
            // to a huge seed.
            if (!ParseNumber(v, out.seed)) {
                error = "--seed wants a whole number from 0 to 2^64-1, not '" + std::string(v) + "'";
                return false;
            }
            out.seedGiven = true;
        } else if (arg == "--fps") {
            if (!value(v)) return false;
            // from_chars also reads "inf" and "nan". Both comparisons are false for nan, so
            // without isfinite it would pass. 1000 itself is accepted, 0 is not.
            if (!ParseNumber(v, out.fps) || !std::isfinite(out.fps) || out.fps <= 0 || out.fps > 1000) {
                error = "--fps wants a frame rate between 0 and 1000, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--time-sources") {
            if (!value(v)) return false;
            std::string mode = v;
            if (mode != "loopback" && mode != "public" && mode != "both") {
                error = "--time-sources wants loopback, public or both, not '" + mode + "'";
                return false;
            }
            out.timeSources = mode;
        } else if (arg == "--data") {
            if (!value(v)) return false;
            out.dataPath = v;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

}  // namespace Tovarin
