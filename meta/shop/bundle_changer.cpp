/*
 * Counts purchases of two bundles down to the moment when a tile switches from one to the other.
 * Awake restores the counter and subscribes to both bundles; each purchase then lowers and stores
 * it, picks the bundle and refreshes the label.
 */
#include "meta/shop/bundle_changer.h"

#include "engine/localization/localization.h"
#include "engine/storage/settings_store.h"
#include "meta/shop/bundle_info_ui.h"

namespace Tovarin {

std::string BundleChanger::LeftTimesKey() const {
    return (originalBundle ? originalBundle->name : std::string()) + kLeftTimesSuffix;
}

void BundleChanger::Awake() {
    currentTime = engine::SettingsStore::Current().GetInt(LeftTimesKey(), timesToChange);
    if (originalBundle) originalBundle->onBuy.Add<&BundleChanger::UpdateBuyTimes>(this);
    if (targetBundle) targetBundle->onBuy.Add<&BundleChanger::UpdateBuyTimes>(this);
    CheckBundle();
}

void BundleChanger::OnEnable() {
    RefreshText();
}

void BundleChanger::OnDestroy() {
    if (originalBundle) originalBundle->onBuy.Remove<&BundleChanger::UpdateBuyTimes>(this);
    if (targetBundle) targetBundle->onBuy.Remove<&BundleChanger::UpdateBuyTimes>(this);
}

void BundleChanger::CheckBundle() {
    BundleInfoUI* tile = bundleUI.get();
    if (currentTime <= 0) {
        if (tile) tile->currentBundle = targetBundle;
        // In memory only: after a restart the target stays on offer until it is bought.
        currentTime = timesToChange;
    } else if (tile) {
        tile->currentBundle = originalBundle;
    }
}

// With timesToChange 3, purchases take the counter 3, 2, 1, 0; the target goes on the tile and the
// counter returns to 3 in memory. Buying the target stores 2 and brings the original back. Storing
// comes before CheckBundle, so the 0 is what a restart reads.
void BundleChanger::UpdateBuyTimes() {
    --currentTime;
    engine::SettingsStore::Current().SetInt(LeftTimesKey(), currentTime);
    CheckBundle();
    RefreshText();
}

void BundleChanger::RefreshText() {
    engine::Text* label = timesLeftText.get();
    if (!label || timesLeftKey.empty()) return;
    label->set_text(engine::Localization::Instance().GetText(
        timesLeftKey, {{kTimesParameter, std::to_string(currentTime)}}));
}

}  // namespace Tovarin
