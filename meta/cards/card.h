#pragma once

#include <vector>

#include "meta/cards/card_type.h"

namespace Tovarin {

// One kind of card: what it grants, at which level, its price once the ladder is used up and the rarity
// chances of its draw.
struct Card {
    CardType type = CardType::Troops;
    // 0-based level of every squad the card grants.
    int level = 0;
    // Soft-coin price once the price ladder is used up.
    int price = 0;
    // Per rarity index i, the percent chance of reaching at least rarity i.
    std::vector<int> rareChance{0, 0, 0};
};

}  // namespace Tovarin
