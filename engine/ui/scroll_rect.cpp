/*
 * Turns drags, wheel input, scrollbar values and leftover velocity into moves of the content's
 * anchored position. Limits are measured in the viewport's local space: contentBounds and
 * viewBounds give the rectangles, and CalculateOffset turns them into the correction that input
 * handlers and LateUpdate add. Moves are written by SetNormalized or SetContentAnchoredPosition,
 * which take the notification baseline before moving and finish in Changed. LateUpdate also
 * samples velocity during a drag and spends it after release.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {

namespace {
// Tolerance in viewport units, so that rounding in the corner transforms does not count as hidden
// content or as a gap at an edge.
constexpr float kSlack = 0.001f;

// Maps an overshoot to a shorter stretch that grows ever more slowly and stays below viewSize,
// keeping the sign. For 100 units in a 200 unit view: 100 * 0.55 / 200 = 0.275, and (1 - 1 /
// 1.275) * 200 is about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Ensure(gameObject());
}

// False without content, so the handlers that check this can use content afterwards without a null
// test.
bool ScrollRect::IsActive() const {
    return isActiveAndEnabled() && static_cast<bool>(content);
}

Rect ScrollRect::viewBounds() const {
    return viewRect()->rect();
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return Rect();
    const Transform& view = viewRect()->transform();
    auto corners = c->GetWorldCorners();
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const auto& w : corners) {
        Vector3 p = view.InverseTransformPoint(w);
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    Rect v = viewBounds();
    Vector2 pivot = c->pivot();
    // Widening a short content by its pivot gives it limits too. With a view 200 high, a content
    // 50 high and pivot y of 1, the missing 150 all goes below and the top edge stays.
    for (int axis = 0; axis < 2; ++axis) {
        float diff = v.size()[axis] - (hi[axis] - lo[axis]);
        if (diff > 0.0f) {
            lo[axis] -= diff * pivot[axis];
            hi[axis] += diff * (1.0f - pivot[axis]);
        }
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float ScrollRect::GetNormalized(int axis) const {
    if (!content) return 0.0f;
    Rect v = viewBounds();
    Rect c = contentBounds();
    float hidden = c.size()[axis] - v.size()[axis];
    // Nothing is hidden here, so dividing by it would be meaningless; the result is only 0 or 1,
    // by whether the content's low edge lies below the view's.
    if (hidden <= kSlack) return v.min()[axis] > c.min()[axis] + kSlack ? 1.0f : 0.0f;
    return Mathf::Clamp01((v.min()[axis] - c.min()[axis]) / hidden);
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(GetNormalized(0), GetNormalized(1));
}

// Each axis is applied and reported on its own, so one call can raise onValueChanged twice, first
// with only x moved.
void ScrollRect::set_normalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.get();
    if (!c || std::isnan(value)) return;
    value = Mathf::Clamp01(value);
    EnsureBaseline();
    Rect v = viewBounds();
    Rect cb = contentBounds();
    float hidden = cb.size()[axis] - v.size()[axis];
    if (hidden <= kSlack) return;
    // The content's low edge belongs value * hidden below the view's. With a view from -100 to
    // 100, a content from -500 to 100 and value 0.25, the target is -200 and delta is 300.
    float delta = (v.min()[axis] - value * hidden) - cb.min()[axis];
    if (std::fabs(delta) <= 0.01f) return;
    Vector2 position = c->anchoredPosition();
    position[axis] += delta;
    c->set_anchoredPosition(position);
    // Otherwise inertia would carry the content away from the position just set.
    velocity_[axis] = 0.0f;
    Changed();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    EnsureBaseline();
    Vector2 current = c->anchoredPosition();
    // A locked axis keeps its current coordinate, so callers may pass a full two-axis position.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->set_anchoredPosition(position);
    Changed();
}

// Returns what must be added, after a move by delta, to close a gap between a content edge and the
// view edge; zero on an axis without a gap or with scrolling turned off. Delta counts from where
// the content is now, not from where a drag began.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect v = viewBounds();
    Rect c = contentBounds();
    Vector2 lo = c.min() + delta;
    Vector2 hi = c.max() + delta;
    if (horizontal) {
        float minOffset = v.xMin() - lo.x;
        float maxOffset = v.xMax() - hi.x;
        if (minOffset < -kSlack) {
            offset.x = minOffset;
        } else if (maxOffset > kSlack) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float minOffset = v.yMin() - lo.y;
        float maxOffset = v.yMax() - hi.y;
        if (maxOffset > kSlack) {  // a short list sticks to the top
            offset.y = maxOffset;
        } else if (minOffset < -kSlack) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Scrollbars are refreshed even when the position is unchanged, because the visible fraction may
// have changed. They are set without notifying, or a scrollbar's own change would come back here
// through its listener.
void ScrollRect::Changed() {
    Vector2 n = normalizedPosition();
    Rect v = viewBounds();
    Rect c = contentBounds();
    if (Scrollbar* h = horizontalScrollbar_.get()) {
        h->set_size(c.width > 0.0f ? v.width / c.width : 1.0f);
        h->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = verticalScrollbar_.get()) {
        s->set_size(c.height > 0.0f ? v.height / c.height : 1.0f);
        s->SetValueWithoutNotify(n.y);
    }
    if (n == lastNotified_) return;
    // Stored before the call, so a handler that scrolls again is compared with the value it was
    // just given.
    lastNotified_ = n;
    onValueChanged.Invoke(n);
}

// Records the starting position once, before the first move, so that the first comparison in
// Changed is made against a real position and not the field's initial value.
void ScrollRect::EnsureBaseline() {
    if (hasBaseline_) return;
    hasBaseline_ = true;
    lastNotified_ = normalizedPosition();
}

Scrollbar* ScrollRect::horizontalScrollbar() const {
    return horizontalScrollbar_.get();
}
Scrollbar* ScrollRect::verticalScrollbar() const {
    return verticalScrollbar_.get();
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* scrollbar) {
    // Drops the old listener first, so a replaced scrollbar stops moving the content and setting
    // the same one twice leaves a single connection.
    horizontalConnection_.Disconnect();
    horizontalScrollbar_ = scrollbar;
    if (scrollbar)
        horizontalConnection_ =
            scrollbar->onValueChanged.Add([this](float v) { set_horizontalNormalizedPosition(v); }, this);
}

void ScrollRect::set_verticalScrollbar(Scrollbar* scrollbar) {
    verticalConnection_.Disconnect();
    verticalScrollbar_ = scrollbar;
    if (scrollbar)
        verticalConnection_ =
            scrollbar->onValueChanged.Add([this](float v) { set_verticalNormalizedPosition(v); }, this);
}

// Pressing catches a coasting content, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
    Vector2 local;
    if (!viewRect()->ScreenPointToLocalPointInRectangle(eventData.position, local)) return;
    pointerStartLocalCursor_ = local;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
    Vector2 local;
    if (!viewRect()->ScreenPointToLocalPointInRectangle(eventData.position, local)) return;
    // Computed from the start of the drag and not from the last event, so after an overshoot the
    // content meets the pointer again when it returns.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly at the limit, which is the final place for Clamped. Elastic
    // then gives back a damped part: pulled 100 past the top of a 200 unit view, y goes from -100
    // to 0 and then to about -43.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect v = viewBounds();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Velocity is kept, so LateUpdate can carry the content on.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive()) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;  // the wheel away from the user shows what is above
    if (vertical && !horizontal) {
        // A view that scrolls one way follows the stronger wheel axis, so a plain vertical wheel
        // can also move a horizontal list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is limited here; Elastic may overshoot and is brought back by LateUpdate.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    EnsureBaseline();
    float dt = Time::unscaledDeltaTime();
    // No time passed means no motion, and it also guards the division by dt below.
    if (dt > 0.0f) {
        Vector2 offset = CalculateOffset(Vector2());
        if (!dragging_ && (offset != Vector2() || velocity_ != Vector2())) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes over an axis only while it is out of bounds; inside them the
                // content coasts, and may run past an edge until the spring catches it.
                if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = velocity_[axis];
                    position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                       elasticity, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    velocity_[axis] = speed;
                } else if (inertia) {
                    // The power of dt makes the decay independent of frame rate: at 0.135 about
                    // 0.967 is kept per frame of 1/60 second. Decay alone never reaches zero,
                    // hence the cutoff below 1.
                    velocity_[axis] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0.0f;
                }
            }
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
            // Blending smooths uneven pointer samples. At 1/60 second the weight is 1/6, so
            // content moving at 600 units per second lifts a velocity of 0 to 100 in the first
            // frame.
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
        }
    }
    // Updated on frames without a drag too, so the first sample of a new drag covers one frame's
    // movement.
    prevPosition_ = c->anchoredPosition();
    Changed();
}

}  // namespace engine
