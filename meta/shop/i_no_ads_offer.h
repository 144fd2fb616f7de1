#pragma once

#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin {

// The live no-ads offer as the shop page's entry sees it (the offer lives with the VIP screens).
class INoAdsOffer : public virtual LifetimeManagement::ILifetime {
  public:
    // A rewarded video whose reward buys the no-ads bundle.
    virtual void BuyNoAds() = 0;
};

}  // namespace Tovarin
