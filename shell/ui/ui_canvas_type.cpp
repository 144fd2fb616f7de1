/*
 * Finds the screen controller that carries a given tag asset by comparing addresses along the
 * lifetime list, so equal content in two assets does not match.
 */
#include "shell/ui/ui_canvas_type.h"

#include "frameworks/lifetime/lifetime.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

UIStateController* UICanvasType::GetInstance() const {
    auto* list = LifetimeManagement::Lifetime::GetList<UIStateController>();
    if (!list) return nullptr;
    for (UIStateController* controller : *list)
        if (controller && controller->canvasType.get() == this) return controller;
    return nullptr;
}

}  // namespace Tovarin
