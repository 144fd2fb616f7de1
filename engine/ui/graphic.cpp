/*
 * Looks up a graphic's rectangle and canvas and decides whether it is drawn.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() {
    return RectTransform::Ensure(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    bool underCanvas = false;
    // One disabled canvas anywhere up the chain hides the graphic, so the walk cannot stop at the
    // nearest.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        for (Canvas* c : g->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
            underCanvas = true;
        }
    return underCanvas;
}

}  // namespace engine
