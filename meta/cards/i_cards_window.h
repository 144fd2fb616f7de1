#pragma once

namespace Tovarin {

// The card-shop window, as the card-shop button and the buy-again price see it.
class ICardsWindow {
  public:
    virtual ~ICardsWindow() = default;
    // One purchase of the selected card (the window opens the shortage window when it is not affordable).
    virtual void BuyCard() = 0;
    // The card of the last purchase.
    virtual int PreviousCard() const = 0;
};

}  // namespace Tovarin
