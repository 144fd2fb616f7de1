#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace Tovarin::TimeManagement {

// Something the frame driver and the registries can key by its engine instance id.
//
// A game component is an engine behaviour as well, and engine::Object::GetInstanceID is not virtual, so
// the component must supply the override itself; it also hides both inherited names, which keeps
// unqualified calls unambiguous. Either derive through EngineComponentOf below, or write the one line:
//
//     int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
class IEngineComponent {
  public:
    virtual ~IEngineComponent() = default;
    virtual int GetInstanceID() const = 0;
};

// Joins an engine base class with any of the updatable interfaces and answers GetInstanceID from the
// engine object, e.g. `class Spinner : public EngineComponentOf<engine::Behaviour, IUpdatable>`.
template <class Base, class... Interfaces>
class EngineComponentOf : public Base, public Interfaces... {
    static_assert(std::is_base_of_v<engine::Object, Base>, "the base must be an engine object");
    static_assert((std::is_base_of_v<IEngineComponent, Interfaces> && ...),
                  "every interface must be an engine component interface");

  public:
    using Base::Base;

    int GetInstanceID() const override { return static_cast<const engine::Object*>(this)->GetInstanceID(); }
};

}  // namespace Tovarin::TimeManagement
