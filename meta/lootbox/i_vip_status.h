#pragma once

#include "engine/core/event.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin {

// The VIP subscription as the boxes see it. The subscription unit implements it (registered as a lifecycle
// interface extending ILifetime); while no such unit lives, the player counts as not subscribed.
class IVipStatus : public virtual LifetimeManagement::ILifetime {
  public:
    virtual bool IsSubscribed() const = 0;
    // Raised when the subscription is turned on.
    virtual engine::Event<>& Subscribed() = 0;
};

}  // namespace Tovarin
