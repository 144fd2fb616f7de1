#pragma once

#include "frameworks/time/engine_component.h"

namespace Tovarin::TimeManagement {

// The driver's participants. IEngineComponent is a virtual base so that a component taking part in
// several walks has one instance id and needs one override.

// Called once per frame while registered.
class IUpdatable : public virtual IEngineComponent {
  public:
    virtual void OnUpdate() = 0;
};

// Called once after each frame while registered.
class ILateUpdatable : public virtual IEngineComponent {
  public:
    virtual void OnLateUpdate() = 0;
};

// Called once per physics step while registered.
class IFixedUpdatable : public virtual IEngineComponent {
  public:
    virtual void OnFixedUpdate() = 0;
};

}  // namespace Tovarin::TimeManagement
