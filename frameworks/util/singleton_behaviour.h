#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Tovarin {

// A component that makes itself the instance when it wakes; a later one replaces an earlier one.
// Derived classes that override Awake call SingletonBehaviour<T>::Awake() first.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
  public:
    // The registered component, or null when there is none or it was destroyed.
    static T* GetInstance() { return instance.get(); }

  protected:
    void Awake() override { instance = static_cast<T*>(this); }

  private:
    static inline engine::Ref<T> instance;
};

}  // namespace Tovarin
