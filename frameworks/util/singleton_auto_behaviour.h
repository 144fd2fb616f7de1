#pragma once

#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/util/type_name.h"

namespace Tovarin {

// A component that is created on first use: GetInstance makes a persistent object holding a new T when
// there is no live instance. The object is named after T: its `static constexpr const char* TypeName`
// when T declares one, else T's fully qualified C++ name ("Tovarin::AbManager").
template <class T>
class SingletonAutoBehaviour : public engine::Behaviour {
  public:
    static T* GetInstance() {
        if (T* live = instance.get()) return live;
        engine::GameObject* object = engine::GameObject::Create(ObjectName());
        engine::DontDestroyOnLoad(object);
        // Registered before it wakes, so its own Awake can already reach the instance.
        object->SetActive(false);
        T* created = object->AddComponent<T>();
        instance = created;
        object->SetActive(true);
        return created;
    }

    static std::string ObjectName() {
        if constexpr (requires { T::TypeName; })
            return std::string(T::TypeName);
        else
            return TypeNameOf<T>();
    }

  private:
    static inline engine::Ref<T> instance;
};

}  // namespace Tovarin
