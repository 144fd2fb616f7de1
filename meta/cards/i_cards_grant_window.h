#pragma once

#include <string>
#include <vector>

#include "battle/army/squad.h"

namespace Tovarin {

// The shared window that shows granted cards, as the card grants use it.
class ICardsGrantWindow {
  public:
    virtual ~ICardsGrantWindow() = default;
    // Adds one card per granted squad.
    virtual void SetupGet(const std::vector<Squad>& squads) = 0;
    // Shows the buy-again button with the price of the next card-shop purchase.
    virtual void ShowBuyAgain(const std::string& priceText) = 0;
};

}  // namespace Tovarin
