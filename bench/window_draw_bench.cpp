// The window's drawing cost for the fullest battle: both fields of 49 squads of 9 (882 characters) in
// the fight, with the pages' canvases over it, drawn by the software renderer. Run it under a display:
//   xvfb-run -a -s "-screen 0 1600x900x24" build/bench/tovarin_bench --benchmark_filter=WindowDraw
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/window_driver.h"
#include "app/world_view.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/world/character.h"
#include "engine/backend/sdl/canvas_painter.h"
#include "engine/backend/sdl/window.h"
#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"

namespace {

using namespace Tovarin;

// Level 5 and up fills the whole 3 x 3 formation.
constexpr int kLevel = 5;

int ActiveCharacters() {
    int count = 0;
    for (Character* character : engine::FindObjectsOfType<Character>())
        if (character->isActiveAndEnabled()) ++count;
    return count;
}

void WindowDrawFullBattle(benchmark::State& state) {
    if (!engine::sdl::Window::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Scenes::MainGame game;
    engine::sdl::Window window(engine::sdl::WindowOptions{.software = true, .vsync = false});
    game.Step();
    Scenes::PageButton("HomePage", Scenes::MainScreens::kPlayButton)->Click();
    Scenes::WaitFor(game, "BattleSettingsPage");
    std::shared_ptr<const SquadInfo> type;
    for (const auto& candidate : ArmyManager::Instance()->squadInfos)
        if (!candidate->IsHero() && candidate->name() == "Swordsman") type = candidate;
    if (!type) type = ArmyManager::Instance()->squadInfos.front();
    for (ArmyFieldAbility* field : engine::FindObjectsOfType<ArmyFieldAbility>())
        for (const auto& cell : field->armyCells)
            if (cell) cell->Setup(Squad(type, kLevel), field == ArmyManager::Instance()->playerArmy.get());
    game.Step(2);
    Scenes::PageButton("BattleSettingsPage", Scenes::MainScreens::kFightButton)->Click();
    Scenes::WaitFor(game, "FightPage");
    // Into the fight, where the armies have met.
    game.Step(60);

    engine::sdl::WorldScene scene;
    Tovarin::FrameCost cost;
    double events = 0;
    double draw = 0;
    double present = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        window.PumpEvents();
        auto t1 = Clock::now();
        // Each part is timed until the renderer has drawn it; the present only hands the picture over.
        DrawGameFrame(window, scene, &cost);
        auto t2 = Clock::now();
        window.Present();
        auto t3 = Clock::now();
        events += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t0).count();
        present += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    // The frame's cost apart from handing the picture to the display server, and where it goes.
    double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = draw / n;
    state.counters["events_ms"] = events / n;
    state.counters["clear_ms"] = cost.clear / n;
    state.counters["gather_ms"] = cost.gather / n;
    state.counters["world_ms"] = cost.world / n;
    state.counters["canvases_ms"] = cost.canvases / n;
    state.counters["present_ms"] = present / n;
    state.counters["characters"] = ActiveCharacters();
    state.counters["figures_drawn"] = static_cast<double>(scene.figures.size());
    state.counters["pixels"] = window.pixelWidth() * window.pixelHeight();
}

}  // namespace

BENCHMARK(WindowDrawFullBattle)->Unit(benchmark::kMillisecond)->MinTime(3.0);
