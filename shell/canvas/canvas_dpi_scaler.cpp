/*
 * Works out the screen diagonal in inches, maps it through a curve to a factor and writes the
 * resulting width into the canvas scaler's reference resolution. It does so once at initialization
 * and again on each update while enabled, so a change of resolution or density is picked up.
 */
#include "shell/canvas/canvas_dpi_scaler.h"

#include <cmath>

#include "engine/input/screen.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

float CanvasDPIScaler::Density() {
    const float reported = engine::Screen::reportedDpi();
    // Any shape of screen without a density gets the fall-back: a division by 0 would make the
    // diagonal unbounded.
    return reported > 0.0f ? reported : kFallbackDpi;
}

void CanvasDPIScaler::UpdateScale() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float diagonal = std::sqrt(width * width + height * height);
    // Pixels divided by pixels per inch: 1080 by 1920 has a diagonal of about 2203, which at the
    // fall-back of 300 makes about 7.34 inches.
    inches = diagonal / Density();
    const float factor = inchesToScaleCurve.Evaluate(inches);
    if (engine::CanvasScaler* scaler = canvasScaler.get()) {
        const engine::Vector2 previous = scaler->referenceResolution();
        // Only the width changes. It is derived from originalScale and not from the previous
        // width, so repeated updates do not compound.
        scaler->set_referenceResolution(engine::Vector2(factor * originalScale, previous.y));
    }
}

void CanvasDPIScaler::Initialize() {
    LifetimeBehaviour::Initialize();
    UpdateScale();
}

void CanvasDPIScaler::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void CanvasDPIScaler::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void CanvasDPIScaler::OnUpdate() {
    UpdateScale();
}

}  // namespace Tovarin
