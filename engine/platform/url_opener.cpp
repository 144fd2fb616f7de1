#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/time/player_registry.h"

extern char** environ;

namespace engine {

namespace {

struct LauncherState {
    Application::Launcher launcher;
};

}  // namespace

bool Application::IsOpenableURL(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Error("OpenURL: not an address that can be opened: '" + std::string(url) + "'");
        return false;
    }
    std::vector<std::string> argv{kOpener, std::string(url)};
    Player* player = Player::Current();
    LauncherState* state = player ? player->FindService<LauncherState>() : nullptr;
    const bool started = state && state->launcher ? state->launcher(argv) : SpawnAndReap(argv);
    if (!started) Log::Error("OpenURL: could not start " + std::string(kOpener));
    return started;
}

void Application::SetLauncher(Launcher launcher) {
    if (LauncherState* state = PerPlayer<LauncherState>()) state->launcher = std::move(launcher);
}

bool Application::SpawnAndReap(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        Log::Warning("Could not start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
