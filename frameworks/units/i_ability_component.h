#pragma once

namespace Tovarin::UnitFramework {

// Marker of the components that serve an ability (activators, cooldowns).
class IAbilityComponent {
  public:
    virtual ~IAbilityComponent() = default;
};

}  // namespace Tovarin::UnitFramework
