#pragma once

#include "engine/core/game_object.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_ads_facade.h"

namespace Tovarin {

// The territory page: for now only its lock, shown below the unlock level, and a full-screen video.
class TerritoryPage : public engine::Behaviour {
  public:
    static constexpr int kUnlockLevelIndex = 10;
    static constexpr const char* kFullScreenLog = "全屏";

    // ---- editor values ----
    engine::Ref<engine::GameObject> lockWindow;
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;

  protected:
    void OnEnable() override;
};

}  // namespace Tovarin
