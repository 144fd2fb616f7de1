/*
 * Collects the graphics under a pointer by walking a canvas's subtree depth first. Raycast checks
 * the canvases above its own and finds the starting sorting order, then Walk::Visit tests the
 * objects and appends the hits to the caller's list. Constructor and destructor keep the shared
 * list of raycasters up to date.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/time/player_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

struct Walk {
    GraphicRaycaster* self;
    Vector2 point;
    std::vector<RaycastResult>& results;
    int depth = 0;

    void Visit(GameObject& g, int sortingOrder, bool isStart) {
        if (!g.activeSelf()) return;
        if (Canvas* c = g.GetComponent<Canvas>()) {
            // The starting object carries this very raycaster, so without isStart the walk would
            // end at once.
            if (!isStart && g.GetComponent<GraphicRaycaster>()) return;  // answers for itself
            if (!c->enabled()) return;
            // Other nested canvases keep the order passed down. The parameter is a copy, so a
            // change here reaches this object's subtree but not its siblings.
            if (c->overrideSorting() || c->isRootCanvas()) sortingOrder = c->sortingOrder();
        }
        for (Graphic* graphic : g.GetComponents<Graphic>()) {
            // Counted before the tests, so skipped graphics use up a number too: if the first of
            // three is no target, the others still get 1 and 2.
            int order = depth++;
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            auto* rt = g.GetComponent<RectTransform>();
            if (!rt || !rt->RectangleContainsScreenPoint(point)) continue;
            if (!CanvasGroup::AllowsRaycasts(g)) continue;
            RaycastResult r;
            r.gameObject = &g;
            r.module = self;
            r.sortingOrder = sortingOrder;
            r.depth = order;
            r.screenPosition = point;
            results.push_back(r);
        }
        for (size_t i = 0; i < g.childCount(); ++i) Visit(*g.GetChild(i), sortingOrder, false);
    }
};
}  // namespace

GraphicRaycaster::GraphicRaycaster() {
    if (std::vector<GraphicRaycaster*>* all = PlayerList<GraphicRaycaster>::Writable()) all->push_back(this);
}
GraphicRaycaster::~GraphicRaycaster() {
    PlayerList<GraphicRaycaster>::Erase(this);
}
const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() {
    return PlayerList<GraphicRaycaster>::Items();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !gameObject().activeInHierarchy()) return;
    // Canvases above a nested canvas must be enabled too, and give it its sorting order.
    int sortingOrder = canvas->sortingCanvas()->sortingOrder();
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        for (Canvas* c : g->GetComponents<Canvas>())
            if (!c->enabled()) return;
    Walk walk{this, eventData.position, results};
    walk.Visit(gameObject(), sortingOrder, true);
}

}  // namespace engine
