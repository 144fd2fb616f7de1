#pragma once

namespace Tovarin::TimeManagement {

// One factor of the engine's global time scale. The driver reads it only when a modifier is added or
// removed, so a modifier whose factor changes removes and re-adds itself.
class ITimeScaleModifier {
  public:
    virtual ~ITimeScaleModifier() = default;
    virtual float TimeScale() const = 0;
};

}  // namespace Tovarin::TimeManagement
