#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web and store addresses the way the platform does: on the desktop with the desktop's opener
// ("xdg-open"), started directly with the address as its only argument, never through a shell, so no
// character of an address is ever read as a command.
class Application {
  public:
    // Starts a program: argv[0] is looked up on the PATH, the rest are its arguments. True when started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr const char* kOpener = "xdg-open";

    // Hands the address to the opener. False (logged) when the address is unusable (empty, starting with
    // "-" so the opener would read it as an option, or holding control characters or spaces) or the
    // opener could not be started.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);

    // The current game's launcher: by default SpawnDetached. Tests put a recording one in its place.
    static void SetLauncher(Launcher launcher);
    // Starts the program without a shell and without waiting for it (an opener may run as long as the
    // browser it starts); true when it was started.
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace engine
