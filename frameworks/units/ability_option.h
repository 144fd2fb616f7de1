#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "frameworks/units/i_ability_option.h"
#include "frameworks/util/type_name.h"

namespace Tovarin::UnitFramework {

// A variant of an ability of type T, placed on the ability's object or below it. When it wakes it finds
// its ability on its own object or the nearest parent; without one it fails.
template <class T>
class AbilityOption : public engine::Behaviour, public IAbilityOption {
  public:
    T* Ability() const { return ability; }
    int EnablerPriority() const override { return enablerPriority; }
    void SetEnablerPriority(int value) override { enablerPriority = value; }

  protected:
    void Awake() override {
        ability = GetComponentInParent<T>();
        if (!ability)
            throw std::runtime_error("Ability option " + DemangledTypeName(typeid(*this)) +
                                     " need be a children from " + DemangledTypeName(typeid(T)));
    }

  private:
    T* ability = nullptr;
    int enablerPriority = 0;
};

}  // namespace Tovarin::UnitFramework
