#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A scroll position in [0, 1] (0: bottom or left) with a handle size in [0, 1]. A scroll view keeps
// its scrollbars in step with its content, and moves the content when a scrollbar's value is set.
class Scrollbar : public Selectable {
  public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    float size() const { return size_; }
    void set_size(float v);
    // 0: continuous; otherwise values snap to that many evenly spaced steps.
    int numberOfSteps = 0;

  private:
    void Set(float v, bool notify);
    float value_ = 0.0f;
    float size_ = 0.2f;
};

}  // namespace engine
