#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "app/app_options.h"
#include "app/autoplay.h"
#include "engine/core/log.h"
#include "engine/core/process_memory.h"
#include "engine/jobs/jobs.h"
#include "engine/math/random.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/text/number_text.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "engine/time/time.h"
#include "scenes/boot_scene.h"
#include "scenes/framework_boot.h"
#include "scenes/main_scene.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/clock/time_sources.h"

#ifdef TOVARIN_WINDOW
#include "app/window_driver.h"
#include "engine/backend/sdl/window.h"
#endif

namespace Tovarin {

namespace {
// The main job's log: warnings and errors always go to stderr, info lines only when asked for, so a run
// stays quiet next to the battle lines on stdout. Installed for the run, the previous sink back after.
class RunLogSink final : public engine::LogSink {
  public:
    explicit RunLogSink(bool verbose) : verbose_(verbose), previous_(engine::Log::SetSink(this)) {}
    ~RunLogSink() override { engine::Log::SetSink(previous_); }
    RunLogSink(const RunLogSink&) = delete;
    RunLogSink& operator=(const RunLogSink&) = delete;

    void Write(const engine::LogEntry& entry) override {
        if (entry.level == engine::LogLevel::Info && !verbose_) return;
        std::fprintf(stderr, "[%s] %s\n", engine::ToString(entry.level), entry.text.c_str());
    }

  private:
    bool verbose_;
    engine::LogSink* previous_;
};
}  // namespace

int RunApp(const AppOptions& options) {
    RunLogSink logSink(options.verbose);
    if (!options.dataPath.empty()) engine::PersistentData::SetDataPath(options.dataPath);
    // A game that could not save is refused before it starts, not found out at the first save.
    std::string unusable;
    if (!engine::PersistentData::EnsureWritable(engine::PersistentData::dataPath(), unusable)) {
        engine::Log::Error("Cannot use the data folder '" + engine::PersistentData::dataPath() +
                           "': " + unusable);
        return 2;
    }
    std::unique_ptr<engine::SettingsStore> settings = engine::SettingsStore::OpenInDataFolder();
    engine::SettingsStore::Scope settingsScope(*settings);

    bool windowed = false;
    if (!options.headless) {
#ifdef TOVARIN_WINDOW
        windowed = engine::sdl::Window::DisplayAvailable();
        if (!windowed) engine::Log::Warning("No display found: Tovarin runs headless");
#else
        engine::Log::Warning("Tovarin was built without its window: it runs headless");
#endif
    }

    TimeSourceMode timeSources = DefaultTimeSourceMode();
    if (!options.timeSources.empty()) TryParseTimeSourceMode(options.timeSources, timeSources);

    long frame = 0;
    int exitCode = 0;
    {
        // The game runs its battle jobs on worker threads; tests keep the serial executor.
        engine::Player player(engine::PlayerOptions{.jobExecutor = engine::JobExecutor::Parallel});
        // The sources belong to the game: its end stops the loopback time service.
        ConfigureTimeSources(timeSources);
#ifdef TOVARIN_WINDOW
        std::unique_ptr<engine::sdl::Window> window;
        std::unique_ptr<WindowDriver> driver;
        if (windowed) {
            try {
                window = std::make_unique<engine::sdl::Window>();
            } catch (const std::exception& error) {
                engine::Log::Error(error.what());
                return 2;
            }
            driver = std::make_unique<WindowDriver>(player, *window, options.fps, !options.fast,
                                                    options.screenshotDir);
        }
        auto closed = [&driver] { return driver && driver->closed(); };
#else
        auto closed = [] { return false; };
#endif
        engine::Log::Info(std::string("Tovarin starting ") + (windowed ? "in a window: " : "headless: ") +
                          (options.battles > 0 ? std::to_string(options.battles) + " campaign battles"
                                               : std::to_string(options.frames) + " frames") +
                          " at " + engine::FloatToString(options.fps) + " fps, data in " +
                          engine::PersistentData::dataPath());
        Scenes::RegisterAllTypes();
        Scenes::BootFramework();
        Scenes::RegisterMainScene(player.scenes());
        // The boot scene asks for consent on a first run, loads the content and then activates the main
        // scene.
        Scenes::RegisterBootScene(player.scenes(), Scenes::kMainSceneName);
        player.scenes().LoadScene(Scenes::kBootSceneName);

        if (options.battles > 0) {
            // The same seed and saves give the same battles: the navigation's per-frame work budget is
            // measured on a clock that does not move, so how far it gets never depends on this machine.
            engine::ManualStopwatchClock frozenClock;
            engine::ScopedStopwatchClock clockScope(frozenClock);
            engine::Random::SeedGameplay(options.seed);
            if (CloudTimeManager* clock = CloudTimeManager::Instance()) clock->followsGameTime = true;
            Autoplay::Options autoplay;
            autoplay.battles = options.battles;
            autoplay.frameTime = 1.0f / options.fps;
            autoplay.stopRequested = closed;
            Autoplay run(player, autoplay, std::cout);
            int battle = 0;
            if (options.reportMemory)
                run.onBattle = [&battle](const Autoplay::BattleRecord&) {
                    std::cout << "Resident memory after battle " << ++battle << ": "
                              << engine::ResidentMemoryKiB() << " KiB" << std::endl;
                };
            exitCode = run.Run();
            frame = engine::Time::frameCount();
        }

        // Frames advance by the fixed delta. They are paced to real time unless --fast, because the
        // outside world (the time service) answers in real time.
        const float delta = 1.0f / options.fps;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(delta));
        auto next = std::chrono::steady_clock::now();
        // A window plays until it is closed unless a number of frames was asked for; it paces itself.
        const bool endless = windowed && !options.framesGiven;
        for (; options.battles == 0 && (endless || frame < options.frames) && !player.quitRequested() &&
               !closed();
             ++frame) {
            player.Step(delta);
            if (!options.fast && !windowed) {
                next += period;
                std::this_thread::sleep_until(next);
            }
        }
        player.Quit();
        // The battles' summary already counts them.
        if (int failed = FailedSaveCount(); failed > 0 && exitCode == 0) {
            engine::Log::Warning("Saves failed during the run: " + std::to_string(failed));
            exitCode = 4;
        }
    }
    engine::Log::Info("Tovarin stopped after " + std::to_string(frame) + " frames");
    return exitCode;
}

}  // namespace Tovarin
