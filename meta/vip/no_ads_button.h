#pragma once

#include "engine/core/game_object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

// The no-ads toggle: shown once the configured campaign level is reached, and only while no-ads is not
// owned. Without a loaded configuration with a first row it stays hidden.
class NoAdsButton : public LifetimeManagement::LifetimeBehaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::GameObject> toggleObject;
    BundleInfoPtr bundle;

    // What the toggle shows this frame.
    bool ShouldShow() const;

  protected:
    void Update() override;
};

}  // namespace Tovarin
