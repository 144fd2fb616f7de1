/*
 * Keeps two lists of copies per template, waiting and handed out, and moves entries between them
 * instead of making and destroying objects. The static calls go through Instance() to the _Private
 * methods, which share instancesHashPool, a map from a handed-out copy's id to its Pool. A
 * hand-out takes a waiting entry, activates the copy and queues its Pick, which LateUpdate runs; a
 * give-back undoes the bookkeeping, runs Release and parks the copy in the pool scene. Update
 * counts down delayed give-backs and ends in the same give-back path. Awake must have registered
 * the pool before its frame steps do anything.
 */
#include "frameworks/lifetime/lifetime_pool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"

namespace Tovarin::LifetimeManagement {

namespace {

constexpr const char* kPoolSceneName = "Pool";
constexpr const char* kPoolObjectName = "LifetimePool";

// Passing true matters because InstantiateObject runs this on copies that are still inactive. The
// result is a separate vector, so a hook that changes the hierarchy does not disturb a loop over
// it.
std::vector<ILifetimePoolable*> PoolablesOf(engine::GameObject& object) {
    return object.GetComponentsInChildren<ILifetimePoolable>(true);
}

// One component's failing hook must not leave the rest of the copy half done.
template <class Call>
void ForEachPoolable(engine::GameObject& object, Call call) {
    for (ILifetimePoolable* poolable : PoolablesOf(object)) {
        try {
            call(*poolable);
        } catch (...) {
            engine::Log::CurrentException();
        }
    }
}

// A copy whose destruction has been requested but not carried out counts as gone too; otherwise
// GetInstance_Private could hand out an object about to disappear.
bool IsGone(const engine::GameObject* object) {
    return !engine::IsAlive(object) || object->destroyRequested();
}

}  // namespace

// Starts as running with no instance looked up yet. Instance() or Awake clears needsInstance once
// a pool is known. OnDestroy clears isRunning, and nothing here sets it again, so a late call
// during shutdown gets null instead of creating a new pool.
struct LifetimePool::Registration {
    bool isRunning = true;
    bool needsInstance = true;
    engine::Ref<LifetimePool> instance;
};

// ---- Pool ----

LifetimePool::Pool::Pool(LifetimePool& owner, engine::Template templateObject, int maxObjects)
    : owner(owner), templateObject(std::move(templateObject)), maxObjects(maxObjects) {}

// With a size of 10, a value of 4 changes nothing, while 15 makes copies until the pool has 16,
// handed-out ones included.
void LifetimePool::Pool::SetMaxObjects(int value) {
    if (value <= maxObjects) return;
    maxObjects = value;
    Populate();
}

void LifetimePool::Pool::Populate() {
    // Entries of destroyed copies must go first, or they would count towards the target and the
    // pool would end up short.
    DropDestroyed();
    while (CopyCount() <= static_cast<std::int64_t>(maxObjects)) InstantiateObject();
}

void LifetimePool::Pool::InstantiateObject() {
    engine::GameObject* copy = templateObject.InstantiateInactive(nullptr);
    engine::SceneManager::Current().MoveGameObjectToScene(copy, owner.PoolScene());
    engine::Transform& transform = copy->transform();
    // The placement is recorded before ForceConstruct runs, so a hook that moves the copy does not
    // change where later hand-outs without a placement put it.
    PoolObject entry{copy, copy->GetInstanceID(), transform.position(), transform.rotation()};
    ForEachPoolable(*copy, [](ILifetimePoolable& poolable) { poolable.ForceConstruct(); });
    inPoolObjects.push_back(entry);
}

void LifetimePool::Pool::DropDestroyed() {
    std::erase_if(inPoolObjects, [](const PoolObject& entry) { return !entry.pooledObject; });
    // Handed-out entries also have an id in instancesHashPool, which must go with them. Waiting
    // entries have none, since a give-back erases it.
    std::erase_if(outOfPoolObjects, [&](const PoolObject& entry) {
        if (entry.pooledObject) return false;
        owner.instancesHashPool.erase(entry.instanceID);
        return true;
    });
}

// ---- registration ----

// Made on first use; null without a Player.
LifetimePool::Registration* LifetimePool::CurrentRegistration() {
    return engine::PerPlayer<Registration>();
}

// A game that has not used its pool yet is running; without a game nothing is.
bool LifetimePool::IsRunning() {
    engine::Player* player = engine::Player::Current();
    if (!player) return false;
    // FindService only looks, unlike CurrentRegistration, so asking whether the pool runs does not
    // create a registration.
    const Registration* r = player->FindService<Registration>();
    return !r || r->isRunning;
}

// Used by the inspection calls, so that reading a count neither searches for a pool nor creates
// one.
LifetimePool* LifetimePool::Registered() {
    engine::Player* player = engine::Player::Current();
    const Registration* r = player ? player->FindService<Registration>() : nullptr;
    return r && r->isRunning ? r->instance.get() : nullptr;
}

LifetimePool* LifetimePool::Instance() {
    Registration* r = CurrentRegistration();
    if (!r || !r->isRunning) return nullptr;
    if (r->needsInstance) {
        // A pool already present in the game is preferred over a new one. It is stored here even
        // if its Awake has not run yet; Awake accepts finding itself registered.
        if (LifetimePool* found = engine::FindObjectOfType<LifetimePool>()) {
            r->instance = found;
            r->needsInstance = false;
        } else {
            engine::GameObject::Create(kPoolObjectName)->AddComponent<LifetimePool>();  // Awake registers it
        }
    }
    return r->instance.get();
}

void LifetimePool::Awake() {
    Registration& r = *CurrentRegistration();
    LifetimePool* current = r.instance.get();
    if (current && current != this) {
        // A second pool in the same game removes itself. Its `registered` stays false, so its
        // Update, LateUpdate and OnDestroy return early and leave the real pool's registration
        // alone.
        engine::Destroy(&gameObject());
        return;
    }
    r.instance = this;
    r.needsInstance = false;
    registered = true;
    engine::DontDestroyOnLoad(&gameObject());
    PoolScene();
    // Each listed template is filled right away: with the default initialSpawnCount of 10, that is
    // 11 copies, because Populate goes one past the size.
    for (const engine::Template& templateObject : templates)
        AddPool_Private(templateObject, initialSpawnCount);
}

void LifetimePool::OnDestroy() {
    Registration* r = CurrentRegistration();
    if (!registered || !r || r->instance.get() != this) return;
    registered = false;
    // Cleared before the rest of the teardown, so from here on Instance() returns null and static
    // calls do nothing.
    r->isRunning = false;
    r->instance.reset();
    pickPoolables.clear();
    delayedRestores.clear();
    delayedRestoreIndexes.clear();
    engine::Player* player = engine::Player::Current();
    if (!player) return;
    for (engine::Scene* scene : player->scenes().loadedScenes())
        if (scene->handle() == poolSceneHandle) {
            // Unloading the scene takes the waiting copies with it. The loop stops at once, so it
            // never continues over a scene list that the unload may have changed.
            player->scenes().UnloadScene(*scene);
            break;
        }
}

engine::Scene& LifetimePool::PoolScene() {
    engine::SceneManager& scenes = engine::SceneManager::Current();
    for (engine::Scene* scene : scenes.loadedScenes())
        if (scene->handle() == poolSceneHandle) return *scene;
    // First use, or a single-mode scene load closed the scene with the waiting copies in it.
    bool lost = poolSceneHandle != 0;
    // A loaded scene that already has this name is adopted rather than duplicated. The new handle
    // is stored before the pools are cleaned up, so later calls find the scene directly.
    engine::Scene* scene = scenes.GetSceneByName(kPoolSceneName);
    if (!scene) scene = &scenes.CreateScene(kPoolSceneName);
    poolSceneHandle = scene->handle();
    if (lost)
        for (auto& pool : pools) pool->DropDestroyed();
    return *scene;
}

// ---- pools ----

void LifetimePool::AddPool(const engine::Template& templateObject, int spawnCount) {
    if (LifetimePool* pool = Instance()) pool->AddPool_Private(templateObject, spawnCount);
}

LifetimePool::Pool* LifetimePool::FindPool(const engine::Template& templateObject) const {
    auto found = templatesHashPool.find(templateObject.GetInstanceID());
    return found == templatesHashPool.end() ? nullptr : found->second;
}

void LifetimePool::AddPool_Private(const engine::Template& templateObject, int spawnCount) {
    if (!templateObject) {
        engine::Log::Error("Cannot pool an empty template");
        return;
    }
    // The default is applied before the limits, so an oversized initialSpawnCount is capped as
    // well. A request of 0 becomes 10 with the default setting, 25000 becomes 10000 with a
    // warning, and a negative initialSpawnCount ends up as 0, which still yields one copy.
    if (spawnCount < 1) spawnCount = initialSpawnCount;
    if (spawnCount > MaxPoolSize) {
        engine::Log::Warning("Pool size " + std::to_string(spawnCount) + " of " + templateObject.name() +
                             " is too large; using " + std::to_string(MaxPoolSize));
        spawnCount = MaxPoolSize;
    }
    spawnCount = std::max(spawnCount, 0);
    if (Pool* pool = FindPool(templateObject)) {
        pool->SetMaxObjects(spawnCount);
        return;
    }
    // Pools are held by unique_ptr so their addresses stay fixed when the vector grows; both hash
    // maps keep raw Pool pointers. The map entry is made before Populate, so a ForceConstruct hook
    // that asks for the same template finds this pool instead of adding a second.
    auto& pool = pools.emplace_back(std::make_unique<Pool>(*this, templateObject, spawnCount));
    templatesHashPool[templateObject.GetInstanceID()] = pool.get();
    pool->Populate();
}

LifetimePool::Pool* LifetimePool::FindOrAddPool(const engine::Template& templateObject) {
    if (Pool* pool = FindPool(templateObject)) return pool;
    AddPool_Private(templateObject, initialSpawnCount);
    // Looked up again because AddPool_Private may refuse the template; the result is then null and
    // the hand-out returns null.
    return FindPool(templateObject);
}

std::int64_t LifetimePool::CopyCount(const engine::Template& templateObject) {
    LifetimePool* registeredPool = Registered();
    Pool* pool = registeredPool ? registeredPool->FindPool(templateObject) : nullptr;
    return pool ? pool->CopyCount() : 0;
}

std::int64_t LifetimePool::WaitingCount(const engine::Template& templateObject) {
    LifetimePool* registeredPool = Registered();
    Pool* pool = registeredPool ? registeredPool->FindPool(templateObject) : nullptr;
    return pool ? static_cast<std::int64_t>(pool->inPoolObjects.size()) : 0;
}

// Reports the current size, which hand-outs from an empty pool raise above the number given to
// AddPool.
int LifetimePool::MaxObjects(const engine::Template& templateObject) {
    LifetimePool* registeredPool = Registered();
    Pool* pool = registeredPool ? registeredPool->FindPool(templateObject) : nullptr;
    return pool ? pool->MaxObjects() : 0;
}

// ---- handing out ----

engine::GameObject* LifetimePool::GetInstance(const engine::Template& templateObject,
                                              engine::Transform* parent) {
    LifetimePool* pool = Instance();
    return pool ? pool->GetInstance_Private(templateObject, parent, nullptr, nullptr) : nullptr;
}

engine::GameObject* LifetimePool::GetInstance(const engine::Template& templateObject,
                                              engine::Transform* parent, engine::Vector3 position,
                                              engine::Quaternion rotation) {
    LifetimePool* pool = Instance();
    return pool ? pool->GetInstance_Private(templateObject, parent, &position, &rotation) : nullptr;
}

engine::GameObject* LifetimePool::GetInstance_Private(const engine::Template& templateObject,
                                                      engine::Transform* parent,
                                                      const engine::Vector3* position,
                                                      const engine::Quaternion* rotation) {
    Pool* pool = FindOrAddPool(templateObject);
    if (!pool) return nullptr;

    // Running dry raises the size for good. With size 10 and all 11 copies out, the size becomes
    // 11 and Populate makes a twelfth. The limit check keeps the increment from overflowing.
    if (pool->inPoolObjects.empty() && pool->maxObjects != std::numeric_limits<int>::max()) {
        ++pool->maxObjects;
        pool->Populate();
    }
    // Last in, first out; copies destroyed by someone else while waiting are dropped.
    PoolObject entry;
    for (;;) {
        // Populate may have added nothing: with 15 copies out thanks to background growth and the
        // size raised from 10 to 11, the total is already past the target. Discarding gone copies
        // can empty the list as well.
        if (pool->inPoolObjects.empty()) pool->InstantiateObject();
        entry = pool->inPoolObjects.back();
        pool->inPoolObjects.pop_back();
        if (!IsGone(entry.pooledObject.get())) break;
    }
    engine::GameObject* copy = entry.pooledObject.get();
    pool->outOfPoolObjects.push_back(entry);

    engine::Transform& transform = copy->transform();
    // Parent first, placement second, so the final position and rotation hold whatever reparenting
    // did to the transform.
    if (transform.parent() != parent) transform.SetParent(parent, true);
    transform.SetPositionAndRotation(position ? *position : entry.templatePosition,
                                     rotation ? *rotation : entry.templateRotation);
    copy->SetActive(true);

    // Only poolables that are engine components are queued, because PickEntry relies on a
    // component handle to notice that the target was destroyed before LateUpdate.
    for (ILifetimePoolable* poolable : PoolablesOf(*copy))
        if (auto* component = dynamic_cast<engine::Component*>(poolable))
            pickPoolables.push_back(PickEntry{component, poolable});

    instancesHashPool[entry.instanceID] = pool;
    return copy;
}

// ---- giving back ----

bool LifetimePool::RestoreInstance(engine::GameObject* object) {
    LifetimePool* pool = Instance();
    return pool && engine::IsAlive(object) ? pool->RestoreInstance_Private(object) : false;
}

// Answers from instancesHashPool, which gains an id on hand-out and loses it on give-back. Going
// through Instance(), the question can itself create the pool.
bool LifetimePool::Owns(const engine::GameObject* object) {
    LifetimePool* pool = Instance();
    return pool && object && pool->instancesHashPool.contains(object->GetInstanceID());
}

bool LifetimePool::RestoreInstance(int instanceId) {
    LifetimePool* pool = Instance();
    return pool ? pool->RestoreInstanceById_Private(instanceId) : false;
}

void LifetimePool::RestoreInstance(engine::GameObject* object, float delay) {
    LifetimePool* pool = Instance();
    if (pool && engine::IsAlive(object)) pool->RestoreDelayed_Private(object, delay);
}

bool LifetimePool::RestoreInstance_Private(engine::GameObject* object) {
    const engine::InstanceId id = object->GetInstanceID();
    // Release hooks may destroy the object; this handle is how the code below notices and stops
    // touching it.
    engine::Ref<engine::GameObject> handle(object);
    CancelDelayedRestore(id);

    auto found = instancesHashPool.find(id);
    // Reached for foreign objects and also for a copy that was already given back, as its id left
    // the map the first time.
    if (found == instancesHashPool.end()) {
        engine::Log::Warning("Cannot find " + object->name() + " in pool");
        ForEachPoolable(*object, [](ILifetimePoolable& poolable) { poolable.Release(); });
        if (!handle) return false;
        if (object->parent()) object->transform().SetParent(nullptr, true);
        object->SetActive(false);
        return false;
    }

    Pool* pool = found->second;
    // The Pool pointer is saved first because erasing invalidates `found`.
    instancesHashPool.erase(found);
    auto& out = pool->outOfPoolObjects;
    auto entry =
        std::find_if(out.begin(), out.end(), [&](const PoolObject& e) { return e.instanceID == id; });
    if (entry != out.end()) {
        pool->inPoolObjects.push_back(*entry);
        out.erase(entry);
    }

    ForEachPoolable(*object, [](ILifetimePoolable& poolable) { poolable.Release(); });
    // The give-back still counts as done. The dead entry stays in the waiting list until a
    // hand-out skips it or DropDestroyed removes it.
    if (!handle) return true;
    object->SetActive(false);
    if (object->parent()) object->transform().SetParent(nullptr, true);
    engine::SceneManager::Current().MoveGameObjectToScene(object, PoolScene());
    // A copy returned before the frame's LateUpdate must not be initialized while it waits, so its
    // queued picks are cancelled.
    UnqueuePicks(*object);
    return true;
}

bool LifetimePool::RestoreInstanceById_Private(engine::InstanceId id) {
    auto found = instancesHashPool.find(id);
    engine::GameObject* object = nullptr;
    if (found != instancesHashPool.end()) {
        for (const PoolObject& entry : found->second->outOfPoolObjects)
            if (entry.instanceID == id) {
                object = entry.pooledObject.get();
                break;
            }
        // The copy was destroyed while out, so its leftover records are cleared here and the call
        // then fails like one with an unknown id.
        if (!engine::IsAlive(object)) {
            ForgetHandedOut(id);
            object = nullptr;
        }
    }
    if (!object) {
        engine::Log::Warning("Cannot find object in pool");
        return false;
    }
    return RestoreInstance_Private(object);
}

void LifetimePool::ForgetHandedOut(engine::InstanceId id) {
    CancelDelayedRestore(id);
    auto found = instancesHashPool.find(id);
    if (found == instancesHashPool.end()) return;
    std::erase_if(found->second->outOfPoolObjects, [&](const PoolObject& e) { return e.instanceID == id; });
    instancesHashPool.erase(found);
}

void LifetimePool::UnqueuePicks(engine::GameObject& object) {
    std::unordered_set<const ILifetimePoolable*> poolables;
    for (ILifetimePoolable* poolable : PoolablesOf(object)) poolables.insert(poolable);
    // Nulled in place: the pick walk may be running and must not skip an entry.
    for (PickEntry& entry : pickPoolables)
        if (entry.component && poolables.count(entry.poolable)) entry = PickEntry{};
}

void LifetimePool::RestoreDelayed_Private(engine::GameObject* object, float delay) {
    if (!object->activeSelf()) return;
    // A stored NaN would win every later std::max against a real delay and would fail the `>= 0`
    // test in Update, even while time stands still.
    if (std::isnan(delay)) delay = 0;
    const engine::InstanceId id = object->GetInstanceID();
    auto found = delayedRestoreIndexes.find(id);
    if (found != delayedRestoreIndexes.end()) {
        float& pending = delayedRestores[found->second].delay;
        // Compares with the time left, not the original delay: a 3 second request with 2 seconds
        // left stays at 2 when 1 is asked for, and becomes 5 when 5 is.
        pending = std::max(pending, delay);
        return;
    }
    delayedRestoreIndexes[id] = delayedRestores.size();
    delayedRestores.push_back(DelayedRestore{object, id, delay});
}

void LifetimePool::CancelDelayedRestore(engine::InstanceId id) {
    auto found = delayedRestoreIndexes.find(id);
    if (found == delayedRestoreIndexes.end()) return;
    const std::size_t index = found->second;
    delayedRestoreIndexes.erase(found);
    // Swap-and-pop keeps removal cheap: cancelling index 1 of four entries moves the one at index
    // 3 into slot 1 and updates its index. For the last entry this is skipped, since it would put
    // the index just erased back into the map.
    if (index != delayedRestores.size() - 1) {
        delayedRestores[index] = std::move(delayedRestores.back());
        delayedRestoreIndexes[delayedRestores[index].id] = index;
    }
    delayedRestores.pop_back();
}

// ---- frame steps ----

// Delayed give-backs count scaled time, so a paused game keeps its copies out.
void LifetimePool::Update() {
    if (!registered) return;
    const float delta = engine::Time::deltaTime();
    // Count re-read at every step; a give-back swaps the last entry into this slot, and that one
    // is counted down from the next frame on.
    for (std::size_t i = 0; i < delayedRestores.size(); ++i) {
        DelayedRestore& entry = delayedRestores[i];
        entry.delay -= delta;
        // Zero still waits: a delay of 0.5 with steps of 0.25 reaches 0 on the second frame and is
        // given back on the third. A delay of 0 goes back at the first Update in which time
        // advances.
        if (entry.delay >= 0) continue;
        // Copied out because the calls below remove this entry from the vector, after which the
        // `entry` reference no longer stands for it.
        const engine::InstanceId id = entry.id;
        engine::GameObject* object = entry.instance.get();
        if (object) {
            RestoreInstance_Private(object);
        } else {
            ForgetHandedOut(id);
            CancelDelayedRestore(id);
        }
    }
}

// After every Update and routine of the frame, so callers have set up what they took out.
void LifetimePool::LateUpdate() {
    if (!registered) return;
    // Called for its effect: if the scene was lost, the dead entries are dropped before the growth
    // step counts copies.
    PoolScene();
    PickQueued();
    GrowInBackground();
}

void LifetimePool::PickQueued() {
    for (std::size_t i = 0; i < pickPoolables.size(); ++i) {
        // Indexed and copied by value because Pick may hand out more copies, which appends to this
        // vector and can reallocate it. Entries added that way are still picked in this same walk.
        PickEntry entry = pickPoolables[i];
        // Empty when UnqueuePicks cancelled the entry or the component was destroyed since the
        // hand-out.
        if (!entry.component) continue;
        try {
            entry.poolable->Pick();
        } catch (...) {
            engine::Log::CurrentException();
        }
    }
    pickPoolables.clear();
}

// At most one copy per frame over all pools, so spikes are absorbed before they happen.
void LifetimePool::GrowInBackground() {
    for (auto& pool : pools) {
        // Pools are served in creation order, so a later one waits until the earlier ones are
        // full. With size 10 and 5 additional the target is 15, so a freshly populated pool of 11
        // needs four such frames. The sum is done in 64 bits so a huge size cannot overflow.
        if (pool->CopyCount() < static_cast<std::int64_t>(pool->maxObjects) + pool->additionalObjects) {
            pool->InstantiateObject();
            return;
        }
    }
}

}  // namespace Tovarin::LifetimeManagement
