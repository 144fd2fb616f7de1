#pragma once

#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/time/player_registry.h"
#include "frameworks/util/type_name.h"

namespace Tovarin {

// A component that is created on first use: GetInstance makes a persistent object holding a new T when
// the current game has no live instance. The object is named after T: its `static constexpr const char*
// TypeName` when T declares one, else T's fully qualified C++ name ("Tovarin::AbManager").
template <class T>
class SingletonAutoBehaviour : public engine::Behaviour {
  public:
    // Null only when no game is running.
    static T* GetInstance() {
        if (T* live = engine::PlayerRegistry<T>::Get()) return live;
        if (!engine::Player::Current()) return nullptr;
        engine::GameObject* object = engine::GameObject::Create(ObjectName());
        engine::DontDestroyOnLoad(object);
        // Registered before it wakes, so its own Awake can already reach the instance.
        object->SetActive(false);
        T* created = object->AddComponent<T>();
        engine::PlayerRegistry<T>::Set(created);
        object->SetActive(true);
        return created;
    }

    static std::string ObjectName() {
        if constexpr (requires { T::TypeName; })
            return std::string(T::TypeName);
        else
            return TypeNameOf<T>();
    }
};

}  // namespace Tovarin
