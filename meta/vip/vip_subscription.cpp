/*
 * Reduces the marks of several plans to one VIP status: a change of any followed plan leads to
 * Evaluate, which recomputes the flag from the whole list and then notifies the listeners.
 */
#include "meta/vip/vip_subscription.h"

#include "engine/core/scene.h"

namespace Tovarin {

VIPSubscription* VIPSubscription::Instance() {
    return engine::FindObjectOfType<VIPSubscription>(true);
}

void VIPSubscription::Construct() {
    // The plans are followed before the abilities hear the first status.
    for (const SubscriptionPtr& plan : subscriptions) {
        if (!plan) continue;
        plan->StatusChanged.Add<&VIPSubscription::OnStatusChanged>(this);
        followed.push_back(plan);
    }
    Evaluate();
    Unit<VIPSubscription>::Construct();
}

void VIPSubscription::Destroy() {
    // Walks the list kept by Construct and not the public one, so handlers are removed even if
    // subscriptions was changed since.
    for (const SubscriptionPtr& plan : followed)
        plan->StatusChanged.Remove<&VIPSubscription::OnStatusChanged>(this);
    followed.clear();
    Unit<VIPSubscription>::Destroy();
}

void VIPSubscription::Evaluate() {
    const bool was = isSubscribed;
    // Starting from false lets the status turn off, while one remaining marked plan is enough to
    // keep it on.
    isSubscribed = false;
    for (const SubscriptionPtr& plan : subscriptions)
        if (plan && plan->IsSubscribed()) isSubscribed = true;
    if (!was && isSubscribed) subscribed.Invoke();
    changed.Invoke(this);
}

void VIPSubscription::OnStatusChanged(Subscription*) {
    Evaluate();
}

}  // namespace Tovarin
