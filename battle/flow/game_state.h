#pragma once

namespace Tovarin {

// Which part of the game is shown; follows the screen pages.
enum class GameState { Menu = 0, BattleSetup = 1, Battle = 2, AfterBattle = 3, Pause = 4 };

// The member's name ("Menu", ...), or null for a value outside the enumeration.
const char* GameStateName(GameState state);
// The member of that name; false when there is none.
bool TryParseGameState(const char* name, GameState& state);

}  // namespace Tovarin
