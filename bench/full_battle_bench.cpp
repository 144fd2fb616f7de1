#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/army/battle_runner.h"
#include "engine/jobs/jobs.h"
#include "engine/localization/localization.h"
#include "engine/math/random.h"
#include "engine/time/stopwatch.h"
#include "scenes/battle_sandbox.h"
#include "scenes/unit_templates.h"

namespace {

using namespace Tovarin;

constexpr int kCells = 49;
// Level 5 and up fills the whole 3 x 3 formation.
constexpr int kLevel = 5;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGameSecondsCap = 600;

struct Content {
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = LoadArmy(animations, engine::Localization::Instance());
};

const Content& LoadedContent() {
    static const Content content;
    return content;
}

enum class Mix { Plain, Skilled };

// Front rows melee, then archers, then bomb throwers at the back; both sides alike, and the fields are
// mirrors of each other. The skilled mix puts a skilled type of the same role in every other cell.
std::vector<Squad> FullField(const BattleSandbox& sandbox, Mix mix) {
    static const char* const kSkilledMelee[] = {"Cavalry", "Paladin",     "Minotaur",     "Hydra",
                                                "Harpy",   "MoltenGiant", "GryphonRider", "Assassin"};
    std::vector<Squad> squads;
    for (int cell = 0; cell < kCells; ++cell) {
        int row = cell / 7;
        const char* type = row < 3   ? (cell % 2 ? "Spearman" : "Swordsman")
                           : row < 5 ? "Archer"
                                     : "BombThrower";
        if (mix == Mix::Skilled && cell % 2 == 1)
            type = row < 3 ? kSkilledMelee[(cell / 2) % 8] : row < 5 ? "Priest" : "Elemental";
        squads.push_back(sandbox.MakeSquad(type, kLevel));
    }
    return squads;
}

// One whole battle of two full fields (49 squads of 9 a side) per iteration; only the frames of the
// fight are timed.
void FullBattle(benchmark::State& state, engine::JobExecutor executor, Mix mix) {
    const Content& content = LoadedContent();
    std::vector<double> frameMs;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int frames = 0;
    int survivors = 0;
    int ended = 0;
    // The navigation budget is measured on the stopwatch; frozen, it never runs out, so every run plays the
    // same battle whatever the machine's load, and the executors can be compared on equal work.
    engine::ManualStopwatchClock clock;
    engine::ScopedStopwatchClock clockScope{clock};
    for (auto _ : state) {
        BattleSandbox sandbox(content.army, content.animations, executor);
        engine::Random::SeedGameplay(42);
        BattleRunner runner(sandbox.player(), sandbox.battlefield(), {kFrame, kGameSecondsCap});
        std::vector<Squad> squads = FullField(sandbox, mix);
        runner.Fill(squads, squads);
        if (!runner.Start()) {
            state.SkipWithError("the war did not start");
            break;
        }
        double battleWall = 0;
        for (;;) {
            auto begin = std::chrono::steady_clock::now();
            bool stepped = runner.Step();
            auto end = std::chrono::steady_clock::now();
            if (!stepped) break;
            double seconds = std::chrono::duration<double>(end - begin).count();
            battleWall += seconds;
            frameMs.push_back(seconds * 1000.0);
        }
        state.SetIterationTime(battleWall);
        BattleOutcome outcome = runner.Outcome();
        wallSeconds += battleWall;
        gameSeconds += outcome.gameSeconds;
        frames += outcome.frames;
        survivors += outcome.playerSurvivors + outcome.enemySurvivors;
        ended += outcome.ended ? 1 : 0;
    }
    if (frameMs.empty()) return;
    std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<long>(frameMs.size() / 2), frameMs.end());
    double iterations = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
    state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
    state.counters["frames"] = frames / iterations;
    state.counters["game_s"] = gameSeconds / iterations;
    state.counters["survivors"] = survivors / iterations;
    state.counters["ended"] = ended / iterations;
}

BENCHMARK_CAPTURE(FullBattle, Serial, engine::JobExecutor::Serial, Mix::Plain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FullBattle, Parallel, engine::JobExecutor::Parallel, Mix::Plain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FullBattle, SkilledSerial, engine::JobExecutor::Serial, Mix::Skilled)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(FullBattle, SkilledParallel, engine::JobExecutor::Parallel, Mix::Skilled)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
