#pragma once

#include "frameworks/time/time_scale_modifier.h"

namespace Tovarin::TimeManagement {

// A fixed factor of the time scale, as the game speed and the pause apply one.
class TimeFactor : public ITimeScaleModifier {
  public:
    explicit TimeFactor(float factor) : factor(factor) {}
    float TimeScale() const override;

    float factor;
};

}  // namespace Tovarin::TimeManagement
