#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its object from the screen size.
class CanvasScaler final : public Behaviour {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How the width and height ratios combine when the screen's aspect differs from the reference.
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // a blend (in log space) of the two ratios by matchWidthOrHeight
        Expand,              // the smaller ratio: the whole reference fits on the screen
        Shrink               // the larger ratio: the reference covers the screen
    };

    CanvasScaler();
    ~CanvasScaler() override;

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void set_uiScaleMode(ScaleMode v);
    // The factor in ConstantPixelSize mode.
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float v);
    Vector2 referenceResolution() const { return referenceResolution_; }
    // Components below 0.00001 are raised to it, so a ratio is never a division by zero.
    void set_referenceResolution(Vector2 v);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void set_screenMatchMode(ScreenMatchMode v);
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void set_matchWidthOrHeight(float v);

    // Recomputes and applies the canvas factor (also done when enabled, on every change, every frame
    // and when the screen changes).
    void Handle();
    // The factor the current settings give for the current screen.
    float ComputeScaleFactor() const;

    static const std::vector<CanvasScaler*>& All();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Handle(); }

  private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
