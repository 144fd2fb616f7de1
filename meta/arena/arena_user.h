#pragma once

#include <string>

namespace Tovarin {

// One entry of the arena ladder: a rival, a challenger or the player.
struct ArenaUser {
    static constexpr int kPlayerId = -1;
    static constexpr int kNoHero = -1;

    std::string nickname = "Nickname";
    // -1 for the player, position - 1 for rivals and challengers.
    int id = 0;
    // Index into the army registry's heroInfos; -1 = none.
    int heroID = kNoHero;
    int rating = 0;
    // 1 is the best; a challenger of a top player may stand at 0 or below.
    int ratingPosition = 0;
    int armyRating = 0;
};

}  // namespace Tovarin
