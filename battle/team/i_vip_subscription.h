#pragma once

#include "engine/core/event.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin {

class IVipSubscription;

// The player's VIP status as the battle controls see it: the speed-up needs it, and a VIP player gets the
// stronger reinforcement. Without one in the game the player is not VIP.
class IVipSubscription : public virtual LifetimeManagement::ILifetime {
  public:
    virtual bool IsSubscribed() const = 0;
    // Raised with the subscription when the status changes.
    virtual engine::Event<IVipSubscription*>& Changed() = 0;
};

}  // namespace Tovarin
