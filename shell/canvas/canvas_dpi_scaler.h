#pragma once

#include "engine/math/animation_curve.h"
#include "engine/ui/canvas_scaler.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// Widens the canvas's reference resolution by the physical size of the screen, so controls keep a
// comfortable size on small phones and large tablets alike.
class CanvasDPIScaler : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                                 TimeManagement::IUpdatable> {
  public:
    // Used when the display reports no density.
    static constexpr float kFallbackDpi = 300.0f;

    // ---- editor values ----
    engine::Ref<engine::CanvasScaler> canvasScaler;
    // The measured screen diagonal (overwritten on every update).
    float inches = 5.5f;
    float originalScale = 1440.0f;
    // From the diagonal in inches to a factor of originalScale.
    engine::AnimationCurve inchesToScaleCurve;

    // The density the scaler works with: the display's own, or the fall-back when it reports none.
    static float Density();
    void UpdateScale();

    void OnUpdate() override;

  protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovarin
