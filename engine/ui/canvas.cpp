/*
 * Registers canvases in a list kept per Player and answers questions about nesting by walking up
 * the parents. Scale belongs to the root canvas: nested ones read it from there, and a change at
 * the root updates the rectangles below.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/time/player_registry.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_frame.h"

namespace engine {

Canvas::Canvas() {
    if (std::vector<Canvas*>* all = PlayerList<Canvas>::Writable()) all->push_back(this);
}
Canvas::~Canvas() {
    PlayerList<Canvas>::Erase(this);
}

const std::vector<Canvas*>& Canvas::All() {
    return PlayerList<Canvas>::Items();
}

RectTransform* Canvas::rectTransform() {
    return RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable() {
    UIFrame::Install();
    rectTransform()->ForceUpdateRectTransforms();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // No early exit: the last canvas found on the way up is the topmost one.
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::sortingCanvas() {
    if (overrideSorting_) return this;
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>())
            if (c->overrideSorting_ || c->isRootCanvas()) return c;
    return this;
}

float Canvas::scaleFactor() const {
    if (isRootCanvas()) return scaleFactor_;
    return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor_;
}

void Canvas::set_scaleFactor(float value) {
    // Written as a negated comparison so that NaN is refused too. An equal value returns early,
    // which keeps repeated calls from updating rectangles again.
    if (!(value > 0.0f) || value == scaleFactor_) return;
    scaleFactor_ = value;
    if (isRootCanvas()) rectTransform()->ForceUpdateRectTransforms();
}

void Canvas::ForceUpdateCanvases() {
    // The order matters: rectangles depend on the scale factors, and layouts on the rectangles.
    // The loops run over copies and check IsAlive, since updates may change the lists.
    for (CanvasScaler* s : std::vector<CanvasScaler*>(CanvasScaler::All()))
        if (IsAlive(s) && s->isActiveAndEnabled()) s->Handle();
    for (Canvas* c : std::vector<Canvas*>(All()))
        if (IsAlive(c) && c->isRootCanvas()) c->rectTransform()->ForceUpdateRectTransforms();
    LayoutRebuilder::RebuildAll();
}

}  // namespace engine
