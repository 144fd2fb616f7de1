#pragma once

#include "engine/core/game_object.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_ads_facade.h"

namespace Tovarin {

// On the shop page: each time the page is shown it asks for the full-screen video.
class shopManaer : public engine::Behaviour {
  public:
    // Set by the scene: the publisher's ad facade.
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;

  protected:
    void OnEnable() override;
};

}  // namespace Tovarin
