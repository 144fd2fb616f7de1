/*
 * Builds a screen-state behaviour from its JSON fields and, when the animator enters that state,
 * passes the parsed game state to the controller's SwitchState.
 */
#include "battle/flow/game_state_ui.h"

#include <stdexcept>
#include <string>

#include "battle/flow/game_state_controller.h"
#include "shell/ui/null_reference_exception.h"

namespace Tovarin {

std::unique_ptr<GameStateUI> GameStateUI::FromFields(const nlohmann::json& fields) {
    auto behaviour = std::make_unique<GameStateUI>();
    bool given = false;
    for (const auto& [key, value] : fields.items()) {
        if (key != "gameState") throw std::invalid_argument(key + ": unknown field of GameStateUI");
        // The type check comes first because get_ref throws the JSON library's own exception on a
        // value that is not a string.
        if (!value.is_string() ||
            !TryParseGameState(value.get_ref<const std::string&>().c_str(), behaviour->gameState))
            throw std::invalid_argument(
                "gameState: must be one of \"Menu\", \"BattleSetup\", \"Battle\", \"AfterBattle\", "
                "\"Pause\"");
        given = true;
    }
    if (!given) throw std::invalid_argument("gameState: missing");
    return behaviour;
}

void GameStateUI::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    GameStateController* controller = GameStateController::Instance();
    if (!controller) throw NullReferenceException("GameStateController");
    // Entering a page whose state is already current changes nothing, as SwitchState returns early
    // on repeats.
    controller->SwitchState(gameState);
}

}  // namespace Tovarin
