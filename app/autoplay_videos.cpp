/*
 * Gets past the currency shortage window by asking for its video, then waiting for the payment or
 * giving up. `Busy` moves this along call by call: a request lasts from the buy tap until the
 * stored count of paid videos rises above the count noted then, or the time runs out. `TakePaid`
 * hands the result on.
 */
#include "app/autoplay_videos.h"

#include <memory>

#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

namespace {

// Real seconds past the video's usual length before a request that shows nothing is given up.
constexpr double kGiveUpMargin = 1.0;

NotEnoughtCurrencyWindow* OpenShortage() {
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    UIPanel* panel = window ? window->panel.get() : nullptr;
    return panel && panel->gameObject().activeInHierarchy() ? window : nullptr;
}

bool VideoPlaying() {
    auto sdk = std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
    return sdk && sdk->playing();
}

// Every paid rewarded video adds one to this count, whichever screen asked for it.
int PaidVideos() {
    return engine::SettingsStore::Current().GetInt(XanqoSDKManager::kVipNumKey, 0);
}

bool TapIfShown(const AutoplayVideos::Tap& tap, engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && tap(*button);
}

}  // namespace

bool AutoplayVideos::Busy(const Tap& tap) {
    NotEnoughtCurrencyWindow* window = OpenShortage();
    if (asked_) {
        if (PaidVideos() > paidBefore_) {
            asked_ = false;
            paid_ = true;
            ++watched_;
            return window != nullptr;
        }
        // Comes before the time limit, so a playing video is waited for however long it runs; one
        // that ends unpaid past the limit is given up at once.
        if (VideoPlaying()) return true;
        const double waited = engine::Time::unscaledTime() - askedAt_;
        if (waited <= engine::android::StandInSdk::kAnswerDelay + kGiveUpMargin) return true;
        asked_ = false;
        givenUp_ = true;
    }
    if (!window) {
        // Reset once the window is gone, so the next shortage asks for a video again.
        givenUp_ = false;
        return false;
    }
    // After giving up only the close button is tapped, so the same window does not ask again.
    if (givenUp_) {
        TapIfShown(tap, window->closeButton.get());
        return true;
    }
    if (TapIfShown(tap, window->buyButton.get())) {
        asked_ = true;
        askedAt_ = engine::Time::unscaledTime();
        paidBefore_ = PaidVideos();
    }
    return true;
}

bool AutoplayVideos::TakePaid() {
    // Reads and clears, so a payment is reported once; two payments before a call count as one.
    const bool paid = paid_;
    paid_ = false;
    return paid;
}

}  // namespace Tovarin
