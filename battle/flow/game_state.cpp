/*
 * Converts game states to and from their names through one table indexed by enumerator value, so
 * its order must match the enumeration.
 */
#include "battle/flow/game_state.h"

#include <array>
#include <cstring>

namespace Tovarin {

namespace {
constexpr std::array<const char*, 5> kNames = {"Menu", "BattleSetup", "Battle", "AfterBattle", "Pause"};
}

const char* GameStateName(GameState state) {
    // The unsigned cast turns a negative value into a large index, so one comparison covers both
    // ends.
    auto index = static_cast<unsigned>(state);
    return index < kNames.size() ? kNames[index] : nullptr;
}

bool TryParseGameState(const char* name, GameState& state) {
    if (!name) return false;
    for (unsigned i = 0; i < kNames.size(); ++i) {
        if (std::strcmp(kNames[i], name) == 0) {
            state = static_cast<GameState>(i);
            return true;
        }
    }
    return false;
}

}  // namespace Tovarin
