#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "battle/flow/game_state.h"
#include "engine/anim/state_machine_behaviour.h"

namespace Tovarin {

// On a page state of the screen graph: entering the state switches the game to `gameState`.
class GameStateUI : public engine::StateMachineBehaviour {
  public:
    GameState gameState = GameState::Menu;

    // Made from the graph file's fields: "gameState" (a member name: "Menu", "BattleSetup", "Battle",
    // "AfterBattle", "Pause"; required). Throws std::invalid_argument naming the field.
    static std::unique_ptr<GameStateUI> FromFields(const nlohmann::json& fields);

    // Throws NullReferenceException when the scene has no game-state controller.
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Tovarin
