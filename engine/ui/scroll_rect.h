#pragma once

#include "engine/core/event.h"
#include "engine/input/event_handlers.h"
#include "engine/math/rect.h"

namespace engine {

class RectTransform;
class Scrollbar;

// A scroll view: the content rectangle moves inside the viewport under pointer drags and the wheel.
// The content is expected to sit directly in the viewport without scale (its anchored position moves
// by the viewport's local units).
//
// Normalized positions are in [0, 1] on both read and write: 0 shows the left or bottom end of the
// content, 1 the right or top end; an axis whose content fits the viewport cannot be scrolled.
// onValueChanged runs with the normalized position whenever it changes: at once when set or dragged,
// and from LateUpdate when the content or viewport changed size or the view moved by itself
// (inertia, elastic return; both on real time).
//
// Drag events reach the scroll view from the event system when it is the nearest drag handler above
// the pressed object; items that handle drags themselves can pass the events on by calling
// OnBeginDrag / OnDrag / OnEndDrag directly.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the elastic return roughly takes
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1.0f;   // content units per wheel notch
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return GetNormalized(0); }
    void set_horizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    float verticalNormalizedPosition() const { return GetNormalized(1); }
    void set_verticalNormalizedPosition(float value) { SetNormalized(1, value); }

    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(); }
    bool dragging() const { return dragging_; }

    Scrollbar* horizontalScrollbar() const;
    void set_horizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* verticalScrollbar() const;
    void set_verticalScrollbar(Scrollbar* scrollbar);

    RectTransform* viewRect() const;
    // Both in the viewport's local space; a content smaller than the viewport is widened to it about
    // the content's pivot, as far as the limits are concerned.
    Rect viewBounds() const;
    Rect contentBounds() const;

    bool IsActive() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    float GetNormalized(int axis) const;
    void SetNormalized(int axis, float value);
    void SetContentAnchoredPosition(Vector2 position);
    Vector2 CalculateOffset(Vector2 delta) const;
    void Changed();  // keeps scrollbars in step and raises onValueChanged when the position changed
    void EnsureBaseline();

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Vector2 lastNotified_;
    bool hasBaseline_ = false;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    Connection horizontalConnection_;
    Connection verticalConnection_;
};

}  // namespace engine
