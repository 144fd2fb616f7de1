#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/fast_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin::UnitFramework {

// Who holds an ability off: engine objects, compared by instance id. A deactivator destroyed without
// removing itself still counts (its id stays in the list).
using DeactivatorList = std::vector<engine::Ref<engine::Object>>;

// What every ability offers, whatever its unit class. An ability is active exactly while it is
// initialized and nobody holds it off.
class IAbilityBase : public virtual LifetimeManagement::ILifetime {
  public:
    // Raised with the ability when it becomes active, and when it becomes inactive.
    virtual engine::Event<IAbilityBase*>& Activated() = 0;
    virtual engine::Event<IAbilityBase*>& Deactivated() = 0;
    virtual bool IsActive() const = 0;
    // A deactivator with the same instance id is kept once.
    virtual void AddDeactivator(engine::Object* deactivator) = 0;
    virtual void RemoveDeactivator(engine::Object* deactivator) = 0;
    // Appends every deactivator to `list`.
    virtual void GetDeactivators(DeactivatorList& list) const = 0;

    // The engine component of type T on the ability's object.
    template <class T>
    T* GetComponent() const {
        const auto* component = dynamic_cast<const engine::Component*>(this);
        return component ? component->GetComponent<T>() : nullptr;
    }
};

// The run-time "is a T" test of an ability (the class T, a class derived from it, or an implementer of
// the interface T). Kept with cached lookups so that they can be checked again later.
using AbilityTypeTest = bool (*)(const IAbilityBase*);

template <class T>
bool IsAbilityOf(const IAbilityBase* ability) {
    return engine::FastCast<const T>(ability) != nullptr;
}

}  // namespace Tovarin::UnitFramework
