#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

// A component that makes itself the instance of its game when it wakes; a later one replaces an earlier
// one. Derived classes that override Awake call SingletonBehaviour<T>::Awake() first.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
  public:
    // The registered component, or null when there is none, it was destroyed or no game is running.
    static T* GetInstance() { return engine::PlayerRegistry<T>::Get(); }

  protected:
    void Awake() override { engine::PlayerRegistry<T>::Set(static_cast<T*>(this)); }
};

}  // namespace Tovarin
