#pragma once

#include <vector>

#include "battle/army/squad_info.h"

namespace Tovarin {

// One product of a shop bundle: coins, gems, a troop or hero card, double-coin charges or no ads.
struct ShopProduct {
    enum class Type { SoftCoin = 0, HardCoin = 1, TroopCard = 2, HeroCard = 3, DoubleBuff = 4, NoAds = 5 };

    Type type = Type::SoftCoin;
    // A fixed troop or hero type (card products); none means a random type.
    SquadInfoPtr squadInfo;
    // Coins, gems or double-coin charges granted; number of random cards.
    int productCount = 0;
    bool onlyOpen = false;
    // Rarity range of a random card, both ends included.
    int rare = 0;
    int maxRare = 0;
    // 0-based level of each random card, one entry per card.
    std::vector<int> productLevels;
};

}  // namespace Tovarin
