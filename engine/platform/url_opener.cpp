/*
 * Turns an address into an argument list and runs it through the current Player's launcher, or
 * through SpawnDetached when there is no Player or no launcher is set. The check comes first, so a
 * refused address reaches neither. SpawnDetached forks twice and combines two signals, the first
 * child's exit status and an error number sent through a pipe, into one answer.
 */
#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/time/player_registry.h"

namespace engine {

namespace {

struct LauncherState {
    Application::Launcher launcher;
};

}  // namespace

bool Application::IsOpenableURL(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    for (char c : url) {
        // Without the cast, bytes from 0x80 up (as in UTF-8 text) would be negative where char is
        // signed, and would be refused as if they were control characters.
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
    const bool started = state && state->launcher ? state->launcher(argv) : SpawnDetached(argv);
    if (!started) Log::Error("OpenURL: could not start " + std::string(kOpener));
    return started;
}

void Application::SetLauncher(Launcher launcher) {
    if (LauncherState* state = PerPlayer<LauncherState>()) state->launcher = std::move(launcher);
}

bool Application::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, and execvp needs the closing null. The list is
    // built before fork, so the child allocates no memory for it.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // A pipe closed on exec tells whether the program started: it stays empty when exec succeeds.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The child only forks once more and leaves, so the program runs on without the game waiting
        // for it and nothing is left to reap. Only async-signal-safe calls from here on.
        close(report[0]);
        const pid_t program = fork();
        if (program == 0) {
            execvp(args[0], args.data());
            const int error = errno;
            [[maybe_unused]] ssize_t written = write(report[1], &error, sizeof error);
            _exit(127);
        }
        // If the second fork fails, no process is left to write an error number, so this exit
        // status is the only sign of it.
        _exit(program < 0 ? 1 : 0);
    }
    // The parent's own write end has to go before the read below. While it stayed open, the read
    // after a successful exec would never reach end of file.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    if (got > 0) {
        Log::Warning("Could not start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace engine
