#pragma once

#include <vector>

#include "battle/team/i_vip_subscription.h"
#include "engine/core/event.h"
#include "frameworks/units/unit.h"
#include "meta/lootbox/i_vip_status.h"
#include "meta/vip/inapp.h"

namespace Tovarin {

// The player's VIP status: on while any configured plan is marked subscribed. The battle controls and the
// loot boxes read it through their own interfaces. Its ability is the daily bonus.
class VIPSubscription : public UnitFramework::Unit<VIPSubscription>,
                        public virtual IVipSubscription,
                        public virtual IVipStatus {
  public:
    // The current game's, found by type; null when there is none.
    static VIPSubscription* Instance();

    // ---- editor values ----
    std::vector<SubscriptionPtr> subscriptions;

    bool IsSubscribed() const override { return isSubscribed; }
    // Raised when the status turns on, before Changed.
    engine::Event<>& Subscribed() override { return subscribed; }
    // Raised at every re-evaluation.
    engine::Event<IVipSubscription*>& Changed() override { return changed; }

    // The game sells no plan: this changes nothing.
    void Subscribe(const Subscription& plan) { (void)plan; }

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void Evaluate();
    void OnStatusChanged(Subscription* plan);

    bool isSubscribed = false;
    engine::Event<> subscribed;
    engine::Event<IVipSubscription*> changed;
    std::vector<SubscriptionPtr> followed;
};

}  // namespace Tovarin
