#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue. Setting a value clamps it (and rounds it with wholeNumbers);
// onValueChanged runs only when the stored value really changes. When set, fillRect and handleRect are
// placed to show the value (the fill stretches from the start edge, the handle sits at the value).
class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    float minValue() const { return minValue_; }
    void set_minValue(float v);
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool v);

    // Where the value lies between min and max, in [0, 1]; 0 when they are equal.
    float normalizedValue() const;
    void set_normalizedValue(float v);

    Direction direction() const { return direction_; }
    void set_direction(Direction d);
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine
