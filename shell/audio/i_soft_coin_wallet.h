#pragma once

#include "engine/core/event.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin {

// The player's wallet as the coin sound hears it. The wallet component implements it (registered as a
// lifecycle interface extending ILifetime), so this layer needs nothing from the wallet's own subsystem.
class ISoftCoinWallet : public virtual LifetimeManagement::ILifetime {
  public:
    virtual int SoftCoinValue() const = 0;
    // Raised after the soft-coin balance changed, with the new balance.
    virtual engine::Event<int>& SoftCoinChanged() = 0;
};

}  // namespace Tovarin
