#pragma once

#include <string>

#include "battle/flow/game_state_controller.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// The ad spacing: holds an ad locker on the game-state controller from start-up and for `adsDelay`
// seconds of real time after every reported ad, so the after-battle interstitial comes at most once per
// delay. The configuration's "AdsDelay" replaces the default when the controller starts.
class AdsDelayer final : public LifetimeManagement::LifetimeBehaviour,
                         public TimeManagement::IUpdatable,
                         public LifetimeManagement::ILifetimePerceiver<GameStateController> {
  public:
    static constexpr float kDefaultAdsDelay = 110;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    void OnInitialized(GameStateController* controller) override;
    void OnDisposed(GameStateController* controller) override;
    void OnUpdate() override;

    // One frame of `unscaledDeltaTime` seconds: the locker goes once the time left drops below 0.
    void Step(float unscaledDeltaTime);

    // No delay left; writing true clears it, false starts it again (without the locker).
    bool AdsAvalible() const { return currentDelay <= 0; }
    void SetAdsAvalible(bool available) { currentDelay = available ? 0 : adsDelay; }

    // The controller it holds the locker on; null before it knows one and once it is disposed.
    GameStateController* Controller() const { return gameStateController.get(); }

    // ---- editor values ----
    float adsDelay = kDefaultAdsDelay;

    // ---- state ----
    float currentDelay = 0;
    engine::Ref<GameStateController> gameStateController;

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnAdShown();
};

}  // namespace Tovarin
