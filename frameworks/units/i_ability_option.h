#pragma once

#include <any>
#include <vector>

namespace Tovarin::UnitFramework {

// A variant of an ability's behaviour, chosen by priority (Ability::EnableOption).
class IAbilityOption {
  public:
    virtual ~IAbilityOption() = default;
    virtual int EnablerPriority() const = 0;
    virtual void SetEnablerPriority(int value) = 0;
    virtual std::vector<std::any> OptionInvoke(const std::vector<std::any>& parameters) = 0;
};

}  // namespace Tovarin::UnitFramework
