/*
 * Turns ad reports into a timed lock on the game-state controller. Initialize subscribes to both
 * reports, and OnInitialized takes the controller, sets the delay and adds the locker. Each report
 * refills currentDelay and adds the locker again, while OnUpdate counts down in unscaled time
 * until Step removes it. Reports and controller may come in either order, so the controller
 * reference is checked before each use.
 */
#include "publisher/ads/ads_delayer.h"

#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"
#include "publisher/ads/ad_wrapper.h"
#include "shell/config/config_loader.h"

namespace Tovarin {

void AdsDelayer::Initialize() {
    LifetimeBehaviour::Initialize();
    if (IAdWrapper* ads = AdWrapper::Instanse()) {
        // The handlers capture this, so Dispose must remove them under the same key before the
        // object goes away.
        ads->OnShowInterstitial().Add(this, [this](bool) { OnAdShown(); });
        ads->OnShowRewardedAd().Add(this, [this](bool, const std::string&) { OnAdShown(); });
    }
}

void AdsDelayer::Dispose() {
    // The facade may already be gone when the game ends; none is made again for this.
    if (IAdWrapper* ads = AdWrapper::Existing()) {
        ads->OnShowInterstitial().Remove(this);
        ads->OnShowRewardedAd().Remove(this);
    }
    LifetimeBehaviour::Dispose();
}

void AdsDelayer::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void AdsDelayer::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void AdsDelayer::OnInitialized(GameStateController* controller) {
    if (!controller) return;
    gameStateController = controller;
    ConfigLoader* loader = ConfigLoader::Instance();
    // Read before currentDelay is set, so the first wait already uses the configured value;
    // without a configuration row adsDelay stays as it is.
    if (loader && !loader->appConfig.configs.empty()) adsDelay = loader->appConfig.configs.front().AdsDelay;
    currentDelay = adsDelay;
    controller->AddAdLocker(this);
}

void AdsDelayer::OnDisposed(GameStateController* controller) {
    if (!controller) return;
    controller->RemoveAdLocker(this);
    // A disposed controller is not held on again, even if a report comes before it is freed.
    if (gameStateController.get() == controller) gameStateController = nullptr;
}

void AdsDelayer::OnAdShown() {
    currentDelay = adsDelay;
    if (GameStateController* controller = gameStateController.get()) controller->AddAdLocker(this);
}

void AdsDelayer::OnUpdate() {
    Step(engine::Time::unscaledDeltaTime());
}

void AdsDelayer::Step(float unscaledDeltaTime) {
    currentDelay -= unscaledDeltaTime;
    // Exactly 0 still holds the locker, although AdsAvalible already answers true then.
    if (currentDelay >= 0) return;
    if (GameStateController* controller = gameStateController.get()) controller->RemoveAdLocker(this);
}

}  // namespace Tovarin
