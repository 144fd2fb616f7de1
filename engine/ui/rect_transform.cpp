/*
 * Keeps each UI rectangle and its object's Transform in agreement, deriving the Transform's local
 * x and y from the parent rectangle, anchors, pivot and anchored position. Nothing is notified of
 * changes: every query first runs Sync, which refreshes the parent chain, takes over a Transform
 * moved from outside and then writes the placement back. Setters sync, change their fields and
 * sync again, in most cases down through the child rectangles as well. A root canvas is the
 * exception, as its placement comes from the screen and overwrites whatever was set.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

// The immediate Sync matters for a new component: until the first one, a Transform position set
// from outside is replaced rather than taken over as an anchored position.
RectTransform* RectTransform::Ensure(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return r;
    auto* r = object.AddComponent<RectTransform>();
    r->Sync();  // from now on, moves of the Transform count as moves of the rectangle
    return r;
}

// Looks at the direct parent only. An object without a RectTransform in between breaks the chain,
// and the child is then placed against an empty rectangle at the origin.
RectTransform* RectTransform::parentRectTransform() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::DrivenByCanvas() const {
    Canvas* c = gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

// Works in the parent's local space, whose origin is the parent's pivot. For a centred 800 by 600
// parent, anchors (0, 0.5) to (1, 0.5) and pivot (0.5, 0), the frame runs from (-400, 0) to (400,
// 0) and the result is (0, 0).
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 aMin = parentRect.min() + Vector2::Scale(parentRect.size(), anchorMin_);
    Vector2 aMax = parentRect.min() + Vector2::Scale(parentRect.size(), anchorMax_);
    return aMin + Vector2::Scale(aMax - aMin, pivot_);
}

Rect RectTransform::Sync() const {
    Transform& t = transform();
    // Getters are const yet must refresh the placement, so the canvas branch writes the
    // non-mutable fields through this pointer.
    auto* self = const_cast<RectTransform*>(this);
    if (DrivenByCanvas()) {
        // A root overlay canvas covers the screen: centred on it, scaled by the canvas scale factor.
        float scale = gameObject().GetComponent<Canvas>()->scaleFactor();
        Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        self->anchorMin_ = Vector2::zero;
        self->anchorMax_ = Vector2::zero;
        self->pivot_ = Vector2(0.5f, 0.5f);
        // Size in canvas units: an 800 by 600 screen at scale 2 gives 400 by 300, which the
        // Transform's scale turns back into pixels.
        self->sizeDelta_ = screen / scale;
        anchoredPosition_ = screen * 0.5f;
        t.set_localScale(Vector3(scale, scale, scale));
        t.set_rotation(Quaternion::identity);
        t.set_position(Vector3(anchoredPosition_, 0.0f));
        Vector3 lp = t.localPosition();
        lastLocal_ = Vector2(lp.x, lp.y);
        synced_ = true;
        // Both anchors are zero here, so an empty parent adds nothing and rect() yields exactly
        // the size delta.
        return Rect();
    }
    RectTransform* parent = parentRectTransform();
    // This call syncs the parent, which syncs its own parent, and so on up to the root.
    Rect parentRect = parent ? parent->rect() : Rect();
    Vector2 ref = AnchorReference(parentRect);
    Vector3 lp = t.localPosition();
    // A new rectangle starts at its anchored position; afterwards a Transform moved from outside is
    // taken over.
    if (synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y))
        anchoredPosition_ = Vector2(lp.x, lp.y) - ref;
    Vector2 want = ref + anchoredPosition_;
    if (want.x != lp.x || want.y != lp.y) t.set_localPosition(Vector3(want.x, want.y, lp.z));
    lastLocal_ = want;
    synced_ = true;
    return parentRect;
}

// Syncs itself before its children, as they are placed against its rectangle. The descent stops at
// a child without a RectTransform, since rectangles below that one do not depend on this one.
void RectTransform::Push() {
    Sync();
    GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i)
        if (auto* child = g.GetChild(i)->GetComponent<RectTransform>()) child->Push();
}

void RectTransform::ForceUpdateRectTransforms() {
    Push();
}

Vector2 RectTransform::anchorMin() const {
    Sync();
    return anchorMin_;
}
void RectTransform::set_anchorMin(Vector2 v) {
    // Takes in a pending outside move while the old anchors still apply; after the change it would
    // be converted against the wrong reference. The other setters start the same way.
    Sync();
    anchorMin_ = v;
    Push();
}
Vector2 RectTransform::anchorMax() const {
    Sync();
    return anchorMax_;
}
void RectTransform::set_anchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    Push();
}
Vector2 RectTransform::pivot() const {
    Sync();
    return pivot_;
}
void RectTransform::set_pivot(Vector2 v) {
    Sync();
    // The anchored position stays, so the rectangle shifts around it: at height 200, going from
    // pivot y 0.5 to 1 changes its local span from -100..100 to -200..0.
    pivot_ = v;
    Push();
}
Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}
void RectTransform::set_anchoredPosition(Vector2 v) {
    // Without this first call, a pending outside move would be picked up by the second one and
    // replace the new value.
    Sync();
    anchoredPosition_ = v;
    Sync();  // children sit in this rectangle's local space: moving it does not move them there
}
Vector2 RectTransform::sizeDelta() const {
    Sync();
    return sizeDelta_;
}
void RectTransform::set_sizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    Push();
}

Vector2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    // Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size
    // 100 and position 0, changing the offset from -50 to 10 gives size 40 and position 30, so the
    // maximum offset is still 50.
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one - pivot_);
    Push();
}
Vector2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}
void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Push();
}

Rect RectTransform::rect() const {
    Rect parentRect = Sync();
    // Stretched anchors contribute their share of the parent and the delta is added on top. A
    // delta more negative than that share makes the size negative.
    Vector2 size = Vector2::Scale(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Transform& t = transform();
    for (auto& c : corners) c = t.TransformPoint(c);
    return corners;
}

Rect RectTransform::worldRect() const {
    auto c = GetWorldCorners();
    // Rotation can make any corner the extreme one, so all four are compared.
    float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
    for (const auto& p : c) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(Vector2 screenPoint, Vector2& localPoint) const {
    Sync();
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // The screen ray runs along +z; meet it with the rectangle's plane (which may be tilted).
    Vector3 normal = t.rotation() * Vector3::forward;
    Vector3 origin(screenPoint, 0.0f);
    float facing = normal.z;
    // A rectangle seen edge-on never meets the ray at a usable distance, so this case also returns
    // false and leaves localPoint untouched.
    if (std::fabs(facing) < 1e-6f) return false;
    float distance = Vector3::Dot(normal, t.position() - origin) / facing;
    Vector3 hit = origin + Vector3(0.0f, 0.0f, distance);
    Vector3 local = t.InverseTransformPoint(hit);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(screenPoint, local)) return false;
    return rect().Contains(local);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parentRect = Sync();
    int i = static_cast<int>(axis);
    // With a parent 800 wide and anchors 0 to 0.5, asking for 100 stores 100 - 400 = -300.
    sizeDelta_[i] = size - parentRect.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    Push();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    // The position is that of the pivot, measured inward from the chosen edge. Top with inset 10,
    // size 40 and pivot 0.5 gives -10 - 20 = -30; the other axis keeps its values.
    anchoredPosition_[i] = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    Push();
}

}  // namespace engine
