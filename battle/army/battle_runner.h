#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/army/battlefield_builder.h"
#include "battle/army/squad.h"
#include "engine/core/event.h"

namespace engine {
class Player;
}  // namespace engine

namespace Tovarin {

// How a battle is played out.
struct BattleRunOptions {
    // Unscaled time of one frame.
    float frameTime = 1.0f / 60.0f;
    // Game time after the war's start at which a battle without a winner is given up.
    double maxGameSeconds = 600;
};

// How a battle ended.
struct BattleOutcome {
    // Whether the war ended with a winner (WarManager::Win) before the cap.
    bool ended = false;
    // The winner's side name; empty without a winner.
    std::string winner;
    // Frames stepped from the war's start up to and including the one that raised Win (or the cap).
    int frames = 0;
    // Game time over those frames.
    double gameSeconds = 0;
    // The health of every living unit as bit patterns: the player's field, then the enemy's, each in cell
    // order and within a cell in the squad's unit order.
    std::vector<std::uint32_t> survivorHealth;
    int playerSurvivors = 0;
    int enemySurvivors = 0;
};

// Plays one battle on a built battlefield (with its war and teams): fills both fields, starts the war and
// steps the Player at a fixed frame time until a side wins or the game-time cap is reached.
class BattleRunner {
  public:
    BattleRunner(engine::Player& player, const Battlefield& battlefield, BattleRunOptions options = {});
    ~BattleRunner();
    BattleRunner(const BattleRunner&) = delete;
    BattleRunner& operator=(const BattleRunner&) = delete;

    // Places up to 49 squads per field in cell order (a squad without a type leaves its cell empty; cells
    // past the end of a list are emptied), without saving; then steps one frame so that every unit
    // initializes and the war lists it. More than 49 squads throw std::invalid_argument.
    void Fill(const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads);
    // Starts the war; false when it did not start (a side without units, or a war already running).
    bool Start();
    // One frame; false when the battle is over (won, or the cap reached) and nothing was stepped.
    bool Step();
    bool Finished() const;
    // Start, then Step until finished; the outcome.
    BattleOutcome Run();
    // The outcome so far (survivors as they stand now).
    BattleOutcome Outcome() const;

  private:
    void OnWin(const CharactersGroup* winner);

    engine::Player& player;
    Battlefield battlefield;
    BattleRunOptions options;
    engine::Connection winConnection;
    bool started = false;
    bool won = false;
    std::string winner;
    int frames = 0;
    double startTime = 0;
    double gameSeconds = 0;
};

// Fill, then Run.
BattleOutcome RunBattle(engine::Player& player, const Battlefield& battlefield,
                        const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads,
                        BattleRunOptions options = {});

}  // namespace Tovarin
