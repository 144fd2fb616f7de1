#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

using InstanceId = int;

// Thrown when code reaches through a handle whose object is gone.
class DeadObject : public std::runtime_error {
  public:
    explicit DeadObject(const std::string& what) : std::runtime_error(what) {}
};

class Object;

// Shared between an object and every handle to it; cleared when the object's memory is freed.
struct ObjectLife {
    Object* object = nullptr;
};

// Anything with an instance id and a name. Ids are unique, never 0 and never reused.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return id_; }
    const std::string& name() const;
    void set_name(std::string name);

    // True once Destroy has been requested (the object stays usable until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }

    static InstanceId NextInstanceId();

  protected:
    friend class Player;
    void MarkDestroyRequested() { destroyRequested_ = true; }
    std::string name_;

  private:
    InstanceId id_;
    std::shared_ptr<ObjectLife> life_;
    bool destroyRequested_ = false;
};

// A handle that reads as null once its object is destroyed. Hold one for anything you do not own.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit like a pointer
        if (object) {
            life_ = static_cast<const Object*>(object)->life();
            ptr_ = object;
            id_ = static_cast<const Object*>(object)->GetInstanceID();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p)
            throw DeadObject("The object of type " + std::string(typeid(T).name()) + " has been destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // The id of the object this handle was made from (kept after the object is gone).
    InstanceId id() const { return id_; }
    // Where the object is or was: for memory hints only, never to be dereferenced.
    const void* address() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void reset() { *this = Ref(); }

  private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
    InstanceId id_ = 0;
};

// Null-safe "is this object alive" check for raw pointers held only for the duration of a call.
inline bool IsAlive(const Object* o) {
    return o && o->life() && o->life()->object;
}

}  // namespace engine
