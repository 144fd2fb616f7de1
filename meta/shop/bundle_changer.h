#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

class BundleInfoUI;

// Swaps a shop tile's bundle for a special one after a number of purchases: the tile sells the target
// bundle once every timesToChange purchases, then the original again. Purchases left are stored as
// originalBundle name + "_LeftTimes". Only what the tile buys changes; its texts stay as built, so the
// content gives the target the original's currency and price.
class BundleChanger : public engine::Behaviour {
  public:
    static constexpr const char* kLeftTimesSuffix = "_LeftTimes";
    static constexpr const char* kTimesParameter = "currentTimes";

    // ---- editor values ----
    engine::Ref<BundleInfoUI> bundleUI;
    BundleInfoPtr originalBundle;
    BundleInfoPtr targetBundle;
    int timesToChange = 0;
    engine::Ref<engine::Text> timesLeftText;
    // The localization key of timesLeftText, with the parameter "currentTimes".
    std::string timesLeftKey;

    // ---- state ----
    int currentTime = 0;

    // After every purchase of either bundle.
    void UpdateBuyTimes();
    // Puts the bundle due on the tile.
    void CheckBundle();
    std::string LeftTimesKey() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void RefreshText();
};

}  // namespace Tovarin
