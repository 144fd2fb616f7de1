#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/text/date_time.h"
#include "engine/text/time_span.h"

namespace Tovarin {

// A store product as the screens describe it.
struct Inapp {
    std::string id;
    std::string googlePlayID;
    std::string appStoreID;
    std::string localizedPrice;
    std::string localizedNameKey;

    // `id`, or the Google Play id when the asset has none.
    const std::string& ID() const { return id.empty() ? googlePlayID : id; }
};

// One VIP plan. Nothing in the game changes its mark: the plans decide VIP status as authored.
class Subscription : public Inapp {
  public:
    std::string subscriptionTimePeriod;
    std::string timePeriod;
    engine::DateTime expireDate;
    engine::TimeSpan subscriptionPeriod;

    // Raised with the plan when its mark changes.
    engine::Event<Subscription*> StatusChanged;

    bool IsSubscribed() const { return isSubscribed; }
    void SetIsSubscribed(bool value) {
        if (value == isSubscribed) return;
        isSubscribed = value;
        StatusChanged.Invoke(this);
    }

  private:
    bool isSubscribed = false;
};

using SubscriptionPtr = std::shared_ptr<Subscription>;

}  // namespace Tovarin
