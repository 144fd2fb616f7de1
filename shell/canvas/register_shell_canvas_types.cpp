/*
 * Registers the canvas components built on LifetimeBehaviour with that type as their base; widgets
 * that derive directly from engine::Behaviour, such as ZRotation, are left out.
 */
#include "shell/canvas/register_shell_canvas_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/canvas/canvas_dpi_scaler.h"
#include "shell/canvas/motion_widgets.h"

namespace Tovarin {

void RegisterShellCanvasTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    Lifetime::RegisterType<CanvasDPIScaler, LifetimeBehaviour>();
    Lifetime::RegisterType<SliderSizeCloner, LifetimeBehaviour>();
    Lifetime::RegisterType<FitToRect, LifetimeBehaviour>();
}

}  // namespace Tovarin
