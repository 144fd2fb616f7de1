/*
 * Derives a scale factor from the settings and the screen size and hands it to the root canvas on
 * the same object. Setters store a bounded value and apply it at once while the component is
 * active; Handle() also runs every frame, which is cheap because the canvas ignores an unchanged
 * factor.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/time/player_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_frame.h"

namespace engine {

namespace {
constexpr float kMinReference = 0.00001f;
}  // namespace

CanvasScaler::CanvasScaler() {
    if (std::vector<CanvasScaler*>* all = PlayerList<CanvasScaler>::Writable()) all->push_back(this);
}
CanvasScaler::~CanvasScaler() {
    PlayerList<CanvasScaler>::Erase(this);
}
const std::vector<CanvasScaler*>& CanvasScaler::All() {
    return PlayerList<CanvasScaler>::Items();
}

void CanvasScaler::OnEnable() {
    UIFrame::Install();
    Handle();
}

void CanvasScaler::OnDisable() {
    // Back to the neutral factor, as nothing would keep the last computed one up to date.
    if (Canvas* c = GetComponent<Canvas>()) c->set_scaleFactor(1.0f);
}

void CanvasScaler::set_uiScaleMode(ScaleMode v) {
    uiScaleMode_ = v;
    if (isActiveAndEnabled()) Handle();
}
void CanvasScaler::set_scaleFactor(float v) {
    // With the limit as first argument, std::max also turns NaN into 0.01.
    scaleFactor_ = std::max(0.01f, v);
    if (isActiveAndEnabled()) Handle();
}
void CanvasScaler::set_referenceResolution(Vector2 v) {
    referenceResolution_ = Vector2(std::max(kMinReference, v.x), std::max(kMinReference, v.y));
    if (isActiveAndEnabled()) Handle();
}
void CanvasScaler::set_screenMatchMode(ScreenMatchMode v) {
    screenMatchMode_ = v;
    if (isActiveAndEnabled()) Handle();
}
void CanvasScaler::set_matchWidthOrHeight(float v) {
    matchWidthOrHeight_ = Mathf::Clamp01(v);
    if (isActiveAndEnabled()) Handle();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    float widthRatio = static_cast<float>(Screen::width()) / referenceResolution_.x;
    float heightRatio = static_cast<float>(Screen::height()) / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            // With a reference of 800 x 600 and a screen of 1600 x 900 the ratios are 2 and 1.5:
            // Expand gives 1.5, Shrink gives 2.
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps a half-way match symmetric: twice as wide and half as high
            // as the reference gives 1 at 0.5.
            float logWidth = std::log2(widthRatio);
            float logHeight = std::log2(heightRatio);
            // For ratios 2 and 1.5 at a match of 0.5 this gives the geometric mean, about 1.73,
            // not the average 1.75.
            return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
        }
    }
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    // A nested canvas reports its root's factor, so setting one here would have no visible effect.
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->set_scaleFactor(ComputeScaleFactor());
}

}  // namespace engine
