#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/pointer_event_data.h"

namespace engine {

// Hit tests pointers against the graphics of the canvas on its object. It covers the canvas's subtree
// except nested canvases that have a raycaster of their own (those answer for themselves). A graphic is
// hit when it is drawn (active, enabled, all canvases above it enabled), has raycastTarget set, every
// enabled canvas group above it blocks raycasts, and its rectangle contains the point. Disabling the
// raycaster makes its canvas transparent to pointers.
class GraphicRaycaster final : public Behaviour {
  public:
    GraphicRaycaster();
    ~GraphicRaycaster() override;

    // Appends the hits at the event's position, in no particular order (the event system sorts).
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    static const std::vector<GraphicRaycaster*>& All();
};

}  // namespace engine
