#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace engine {
class Scene;
}

namespace Tovarin::LifetimeManagement {

// The object pool: units, projectiles, effects and the like are copies of templates, taken from here and
// given back instead of being made and destroyed. Waiting copies sit deactivated in the scene "Pool".
// Every copy is constructed when made; its lifecycle components are initialized (Pick) in the pool's
// after-frame step of the frame it was handed out in, so callers can set a copy up right after
// GetInstance; they are disposed (Release) when it comes back.
//
// Each game (Player) has its own pool, on the persistent object "LifetimePool", found or made on first
// use. Its per-frame step (delayed give-backs) is its Update; its after-frame step (picks, background
// growth) is its LateUpdate, which the engine runs after every Update of the frame. Main thread only.
class LifetimePool : public engine::Behaviour {
  public:
    // Makes the pool of a template with room for spawnCount (below 1: initialSpawnCount), or enlarges an
    // existing one; never shrinks. Sizes are clamped to MaxPoolSize.
    static void AddPool(const engine::Template& templateObject, int spawnCount);

    // True when `object` is a copy one of the pools made (in use or waiting).
    static bool Owns(const engine::GameObject* object);

    // A copy under `parent`, placed where its builder placed it. Null when the pool is not running.
    static engine::GameObject* GetInstance(const engine::Template& templateObject, engine::Transform* parent);
    // A copy under `parent` at the given world position and rotation.
    static engine::GameObject* GetInstance(const engine::Template& templateObject, engine::Transform* parent,
                                           engine::Vector3 position, engine::Quaternion rotation);
    // The same, returning the copy's T.
    template <class T>
    static T* GetInstance(const engine::Template& templateObject, engine::Transform* parent) {
        return ComponentOf<T>(GetInstance(templateObject, parent));
    }
    template <class T>
    static T* GetInstance(const engine::Template& templateObject, engine::Vector3 position,
                          engine::Quaternion rotation) {
        return ComponentOf<T>(GetInstance(templateObject, nullptr, position, rotation));
    }
    template <class T>
    static T* GetInstance(const engine::Template& templateObject, engine::Transform* parent,
                          engine::Vector3 position, engine::Quaternion rotation) {
        return ComponentOf<T>(GetInstance(templateObject, parent, position, rotation));
    }

    // Gives a copy back now, cancelling a pending delayed give-back. An object the pool did not hand out
    // is still released and hidden, with a warning; the result is then false.
    static bool RestoreInstance(engine::GameObject* object);
    template <class T>
    static bool RestoreInstance(T* component) {
        engine::GameObject* object = ObjectOf(component);
        return object ? RestoreInstance(object) : false;
    }
    static bool RestoreInstance(int instanceId);
    // Gives an active copy back after `delay` seconds of scaled game time; a second request for the same
    // copy keeps the longer of the two delays.
    static void RestoreInstance(engine::GameObject* object, float delay);

    // False once the game's pool was destroyed, and when no game is running.
    static bool IsRunning();

    // The registered pool, found or made on first use; null when not running or without a game.
    static LifetimePool* Instance();

    // Inspection: copies of a template's pool (waiting plus handed out), and waiting ones; 0 without pool.
    static std::int64_t CopyCount(const engine::Template& templateObject);
    static std::int64_t WaitingCount(const engine::Template& templateObject);
    // The pool's MaxObjects for a template, 0 without pool.
    static int MaxObjects(const engine::Template& templateObject);

    // Largest pool size accepted; keeps a stray huge count from making copies without end.
    static constexpr int MaxPoolSize = 10000;
    // Copies the background growth keeps beyond MaxObjects.
    static constexpr int AdditionalObjects = 5;

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    class Pool;
    struct PoolObject {
        engine::Ref<engine::GameObject> pooledObject;
        engine::InstanceId instanceID = 0;
        // Where the builder placed the copy, for hand-outs that name no placement.
        engine::Vector3 templatePosition{};
        engine::Quaternion templateRotation = engine::Quaternion::identity;
    };

    class Pool {
      public:
        Pool(LifetimePool& owner, engine::Template templateObject, int maxObjects);

        int MaxObjects() const { return maxObjects; }
        // Raises the size and populates; values not higher are ignored.
        void SetMaxObjects(int value);
        std::int64_t CopyCount() const {
            return static_cast<std::int64_t>(inPoolObjects.size()) +
                   static_cast<std::int64_t>(outOfPoolObjects.size());
        }
        // Makes copies until there are MaxObjects + 1.
        void Populate();
        void InstantiateObject();
        // Drops the entries of copies that were destroyed by someone else.
        void DropDestroyed();

        LifetimePool& owner;
        engine::Template templateObject;
        std::vector<PoolObject> inPoolObjects;
        std::vector<PoolObject> outOfPoolObjects;
        int maxObjects;
        int additionalObjects = AdditionalObjects;
    };

    struct DelayedRestore {
        engine::Ref<engine::GameObject> instance;
        engine::InstanceId id = 0;
        float delay = 0;
    };

    // A queued Pick; the handle tells whether the component is still there.
    struct PickEntry {
        engine::Ref<engine::Component> component;
        ILifetimePoolable* poolable = nullptr;
    };

    template <class T>
    static T* ComponentOf(engine::GameObject* object) {
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T>
    static engine::GameObject* ObjectOf(T* component) {
        if (!component) return nullptr;
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return &component->gameObject();
        } else {
            auto* asComponent = dynamic_cast<engine::Component*>(component);
            return asComponent ? &asComponent->gameObject() : nullptr;
        }
    }
    // The registered pool without looking for or making one.
    static LifetimePool* Registered();

    void AddPool_Private(const engine::Template& templateObject, int spawnCount);
    Pool* FindPool(const engine::Template& templateObject) const;
    Pool* FindOrAddPool(const engine::Template& templateObject);
    engine::GameObject* GetInstance_Private(const engine::Template& templateObject, engine::Transform* parent,
                                            const engine::Vector3* position,
                                            const engine::Quaternion* rotation);
    bool RestoreInstance_Private(engine::GameObject* object);
    bool RestoreInstanceById_Private(engine::InstanceId id);
    void RestoreDelayed_Private(engine::GameObject* object, float delay);
    void CancelDelayedRestore(engine::InstanceId id);
    // Forgets a handed-out copy that is gone.
    void ForgetHandedOut(engine::InstanceId id);
    void UnqueuePicks(engine::GameObject& object);
    void PickQueued();
    void GrowInBackground();
    // The pool scene; made again (and the books cleared of lost copies) when a scene load took it away.
    engine::Scene& PoolScene();

    // Which pool the current game uses, and whether it still runs.
    struct Registration;
    static Registration* CurrentRegistration();

    // Entries are nulled, not erased, when a copy goes back before its pick, so the walk never skips one.
    std::vector<PickEntry> pickPoolables;

  public:
    std::vector<engine::Template> templates;
    int initialSpawnCount = 10;

  private:
    std::unordered_map<engine::InstanceId, Pool*> templatesHashPool;
    std::vector<std::unique_ptr<Pool>> pools;  // owns the pools, in the order they were made
    std::unordered_map<engine::InstanceId, Pool*> instancesHashPool;
    std::unordered_map<engine::InstanceId, std::size_t> delayedRestoreIndexes;
    std::vector<DelayedRestore> delayedRestores;
    int poolSceneHandle = 0;
    bool registered = false;
};

}  // namespace Tovarin::LifetimeManagement
