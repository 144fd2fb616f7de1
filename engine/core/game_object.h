#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/fast_cast.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Player;

// A part of a game object. Plain components get no callbacks; behaviours do.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class Player;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here: it is read all the time
    bool awoken_ = false;
    bool destroying_ = false;
};

// A component with an enabled flag and the engine's callbacks. The Player calls the callbacks, never
// game code: Awake when its object first becomes active, OnEnable/OnDisable as it becomes active and
// enabled or stops being so, Start once before its first Update, OnDestroy when destroyed (if it woke).
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    // Starts a routine hosted by this behaviour; it runs at once up to its first wait. A routine cannot
    // start on an inactive object (logged, empty handle). Routines stop when the object is deactivated
    // or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Player;
    void RefreshEnableState();
    bool enabled_ = true;
    bool enableState_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    size_t registryIndex_ = static_cast<size_t>(-1);
    // Places in the Player's lists of behaviours that use FixedUpdate, Update and LateUpdate.
    size_t phaseIndex_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
};

class GameObject final : public Object {
  public:
    // A new root object in the active scene, or a child of `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Create(std::string name, GameObject* parent) {
        return Create(std::move(name), parent ? &parent->transform() : nullptr);
    }

    ~GameObject() override;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = FastCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = FastCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    Transform& transform() const { return *transform_; }
    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    Scene& scene() const;

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Searches the loaded scenes for an active object of that name.
    static GameObject* Find(const std::string& name);

  private:
    friend class Transform;
    friend class Scene;
    friend class Player;
    friend class SceneManager;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = FastCast<T>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    // Called on a subtree whose active-in-hierarchy state may have changed.
    void PropagateActivation(bool wasActive);
    void ActivateComponents();
    void DeactivateComponents();
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(GameObject* newParent, Scene* newScene, std::unique_ptr<GameObject> self, size_t index);
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Deferred destruction: at the end of the frame (or after `delaySeconds` of scaled time), first every
// callback of the whole hierarchy, then memory is freed.
void Destroy(Object* object, float delaySeconds = 0);
// Immediate destruction, for teardown and tools.
void DestroyImmediate(Object* object);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
