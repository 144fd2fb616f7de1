/*
 * Plays a battle by stepping the player frame by frame until the war reports a winner or the
 * game-time cap is reached. Fill must come first, because the war can only start with units it has
 * listed; Start then notes the clock, and Step advances it. The win arrives through an event
 * during a step and only sets a flag, which Finished checks before the next one. Outcome reads the
 * fields as they stand and can be called at any point.
 */
#include "battle/army/battle_runner.h"

#include <bit>
#include <optional>
#include <stdexcept>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"

namespace Tovarin {

// The battlefield is copied but the player is held by reference, so the player must outlive the
// runner. The battlefield must have a war, since its Win event is subscribed to here.
BattleRunner::BattleRunner(engine::Player& player_, const Battlefield& battlefield_,
                           BattleRunOptions options_)
    : player(player_), battlefield(battlefield_), options(options_) {
    winConnection =
        battlefield.war->Win.Add([this](WarManager*, const CharactersGroup* side) { OnWin(side); });
}

BattleRunner::~BattleRunner() {
    // The handler captures this, so it must not stay connected after the runner is gone.
    winConnection.Disconnect();
}

void BattleRunner::OnWin(const CharactersGroup* side) {
    // Only the first win counts. A win without a side still ends the battle, with an empty winner
    // name.
    if (won) return;
    won = true;
    winner = side ? side->name() : std::string();
}

void BattleRunner::Fill(const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads) {
    // Both lists are checked before either field changes.
    for (const auto* squads : {&playerSquads, &enemySquads}) {
        size_t cells =
            (squads == &playerSquads ? battlefield.playerField : battlefield.enemyField)->armyCells.size();
        if (squads->size() > cells)
            throw std::invalid_argument("BattleRunner::Fill: " + std::to_string(squads->size()) +
                                        " squads for " + std::to_string(cells) + " cells");
    }
    // Visits every cell, not just those with a squad in the list, so nothing from an earlier
    // battle remains on the field.
    auto fill = [](ArmyFieldAbility* field, const std::vector<Squad>& squads) {
        for (size_t i = 0; i < field->armyCells.size(); ++i) {
            ArmyCell* cell = field->armyCells[i].get();
            if (!cell) continue;
            if (i < squads.size() && !squads[i].IsEmpty())
                cell->Setup(squads[i], false);
            else
                cell->Setup(std::nullopt, false);
        }
    };
    fill(battlefield.playerField, playerSquads);
    fill(battlefield.enemyField, enemySquads);
    // The pool initializes what it handed out at the end of the frame; the war lists the units then.
    player.Step(options.frameTime);
}

bool BattleRunner::Start() {
    if (started) return false;
    battlefield.war->StartWar();
    started = battlefield.war->IsWarRunning();
    // Taken after the start, so the frame stepped by Fill doesn't count towards the battle's time.
    startTime = player.clock().time;
    return started;
}

bool BattleRunner::Finished() const {
    // A war that never started counts as finished, so Run then returns at once with zero frames.
    return !started || won || gameSeconds >= options.maxGameSeconds;
}

bool BattleRunner::Step() {
    if (Finished()) return false;
    player.Step(options.frameTime);
    ++frames;
    // Read from the game clock, not computed from frames, because frameTime is unscaled. The cap
    // is checked between frames, so the last one may pass it slightly.
    gameSeconds = player.clock().time - startTime;
    return true;
}

BattleOutcome BattleRunner::Run() {
    Start();
    while (Step()) {
    }
    return Outcome();
}

BattleOutcome BattleRunner::Outcome() const {
    BattleOutcome outcome;
    outcome.ended = won;
    outcome.winner = winner;
    outcome.frames = frames;
    outcome.gameSeconds = gameSeconds;
    for (ArmyFieldAbility* field : {battlefield.playerField, battlefield.enemyField}) {
        // A reference to the counter of the field being walked, so the loop below serves both
        // sides.
        int& survivors = field == battlefield.playerField ? outcome.playerSurvivors : outcome.enemySurvivors;
        for (const engine::Ref<ArmyCell>& handle : field->armyCells) {
            const ArmyCell* cell = handle.get();
            engine::GameObject* squad = cell ? cell->currentSquadObject.get() : nullptr;
            if (!squad) continue;
            // The dead go back to the pool, which takes them out from under the squad.
            for (size_t i = 0; i < squad->transform().childCount(); ++i) {
                auto* unit = squad->transform().GetChild(i)->gameObject().GetComponent<Character>();
                HealthAbility* health = unit ? unit->GetAbility<HealthAbility>() : nullptr;
                if (!health || !health->IsAlive()) continue;
                // Storing the bits lets two runs be compared exactly, without rounding.
                outcome.survivorHealth.push_back(std::bit_cast<std::uint32_t>(health->Health()));
                ++survivors;
            }
        }
    }
    return outcome;
}

BattleOutcome RunBattle(engine::Player& player, const Battlefield& battlefield,
                        const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads,
                        BattleRunOptions options) {
    BattleRunner runner(player, battlefield, options);
    runner.Fill(playerSquads, enemySquads);
    return runner.Run();
}

}  // namespace Tovarin
