#pragma once

#include <array>

#include "engine/core/game_object.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Placement of a screen element inside its parent's rectangle. Added next to the object's Transform:
// the rectangle is defined here by anchors, pivot, anchored position and size delta, and the Transform
// carries it (its local x, y are the pivot's place in the parent rectangle; its rotation and scale
// apply as usual). A new RectTransform starts at anchored position 0, replacing the Transform's local
// x, y; after that, moving the Transform directly (setting its world position, reparenting with the
// world position kept) is taken over as a new anchored position.
//
// Under a root canvas, world space is screen space: pixels, origin at the bottom left.
class RectTransform final : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // The object's RectTransform, added (and placed at once) when missing. Prefer it to AddComponent,
    // which leaves the placement to the first use of the rectangle.
    static RectTransform* Ensure(GameObject& object);

    Vector2 anchorMin() const;
    void set_anchorMin(Vector2 v);
    Vector2 anchorMax() const;
    void set_anchorMax(Vector2 v);
    Vector2 pivot() const;
    void set_pivot(Vector2 v);
    // The pivot's offset from the anchor reference point (the pivot's place inside the anchor frame).
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 v);
    // Size beyond the distance between the anchors; the plain size when both anchors coincide.
    Vector2 sizeDelta() const;
    void set_sizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void set_offsetMax(Vector2 v);

    // The rectangle in its own local space: the pivot is at the origin.
    Rect rect() const;
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners; under a root canvas, the rectangle on the screen.
    Rect worldRect() const;

    bool RectangleContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in this rectangle's local space (pivot at the origin). False only when the
    // rectangle is scaled to nothing and no point maps into it.
    bool ScreenPointToLocalPointInRectangle(Vector2 screenPoint, Vector2& localPoint) const;

    // Sets the size along an axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge at an inset and sets the size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The RectTransform of the parent object, or null.
    RectTransform* parentRectTransform() const;

    // Brings this rectangle's Transform and all rectangles below it up to date with their parents.
    void ForceUpdateRectTransforms();

  private:
    // Reads back a Transform moved from outside, then places the Transform from the anchored position.
    // Returns the parent rectangle it used (the parent chain is brought up to date on the way).
    Rect Sync() const;
    void Push();  // Sync self, then everything below
    bool DrivenByCanvas() const;
    Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 lastLocal_{};
    mutable bool synced_ = false;
};

}  // namespace engine
