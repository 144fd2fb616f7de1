#pragma once

#include "engine/time/player_registry.h"

namespace Tovarin {

// A plain class with one instance per game, made with T's default constructor on first use and freed
// with the game's Player.
template <class T>
class BaseManager {
  public:
    // Null only when no game is running.
    static T* GetInstance() { return engine::PerPlayer<T>(); }
};

}  // namespace Tovarin
