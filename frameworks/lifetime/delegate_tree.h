#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "frameworks/lifetime/helper.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_callback.h"
#include "frameworks/lifetime/lifetime_list.h"

namespace Tovarin::LifetimeManagement {

// The registry node of one lifecycle type: its place in the type graph (built once), its live list,
// and everything registered over exactly this type. The announcements walk prepared lists only.
class DelegateTreeBase {
  public:
    explicit DelegateTreeBase(std::type_index type) : type(type) {}
    virtual ~DelegateTreeBase() = default;
    DelegateTreeBase(const DelegateTreeBase&) = delete;
    DelegateTreeBase& operator=(const DelegateTreeBase&) = delete;

    // The graph, filled while the tables are built and read-only afterwards.
    std::type_index type;
    std::vector<DelegateTreeBase*> interfaces;
    std::vector<DelegateTreeBase*> childs;
    std::vector<DelegateTreeBase*> autoPerceive;
    std::vector<std::type_index> autoPerceiveTypes;
    std::vector<DelegateTreeBase*> observableInstancesTrees;
    std::vector<std::type_index> observableInstancesTypes;
    DelegateTreeBase* parent = nullptr;

    virtual LifetimeListBase& ListBase() = 0;

    // Called on the node of the object's exact type.
    void InvokeInitialized(ILifetime* lifetime);
    void InvokeDisposed(ILifetime* lifetime);
    void InvokeDestroyed(ILifetime* lifetime);
    // An object freed while still announced: it leaves the live list and every registration naming it.
    // Only perceivers are told, by its serial, so that none keeps it; no other listener is called.
    void Forget(ILifetime* lifetime);
    // Called on the nodes of its base types and interfaces; the live list is not touched.
    void InvokeInitializedSilent(ILifetime* lifetime);
    void InvokeDisposedSilent(ILifetime* lifetime);

    // An announced object that perceives or observes this node's type, seen through its interface.
    virtual void AddPerceiverObject(ILifetime* perceiver) = 0;
    virtual void RemovePerceiverObject(ILifetime* perceiver) = 0;
    virtual void RemoveObserverObject(ILifetime* observer) = 0;

    // Instances that have observers or per-instance callbacks on this node.
    virtual size_t InstanceRegistrationCount() const = 0;
    virtual size_t PerceiverCount() const = 0;

  protected:
    static std::uint64_t KeyOf(const ILifetime* lifetime) { return lifetime->lifetimeSerial_; }

    virtual void NotifyObserversInitialized(ILifetime* lifetime) = 0;
    virtual void NotifyObserversDisposed(ILifetime* lifetime) = 0;
    virtual void NotifyInstanceInitialized(ILifetime* lifetime) = 0;
    virtual void NotifyInstanceDisposed(ILifetime* lifetime) = 0;
    virtual void NotifyPerceiversInitialized(ILifetime* lifetime) = 0;
    virtual void NotifyPerceiversDisposed(ILifetime* lifetime) = 0;
    virtual void NotifyPerceiversFreed(std::uint64_t serial) = 0;
    virtual void NotifyTypeInitialized(ILifetime* lifetime) = 0;
    virtual void NotifyTypeDisposed(ILifetime* lifetime) = 0;
    virtual void DropInstance(ILifetime* lifetime) = 0;

  private:
    void DropEverywhere(ILifetime* lifetime);
};

namespace detail {
// The engine life of a registrant, so that one whose object is gone is skipped instead of called.
template <class P>
std::shared_ptr<engine::ObjectLife> LifeOf(P* registrant) {
    if (auto* object = dynamic_cast<const engine::Object*>(registrant)) return object->life();
    return nullptr;
}
}  // namespace detail

template <class T>
class DelegateTree final : public DelegateTreeBase {
  public:
    DelegateTree() : DelegateTreeBase(typeid(T)) {}

    LifetimeListBase& ListBase() override { return lifetimeList; }
    LifetimeList<T>& GetCachedList() { return lifetimeList; }
    T* GetCached() const {
        T* item = nullptr;
        lifetimeList.TryGetAtIndex(0, item);
        return item;
    }

    // A new perceiver first hears every live instance; a removed one hears each of them disposed. Both
    // walk by whole-list position with the count re-read at every step.
    void AddPerceiver(ILifetimePerceiver<T>* perceiver) {
        PruneDead(perceivers);
        if (!perceiver ||
            !Helper::AddUnique(perceivers, PerceiverEntry{perceiver, detail::LifeOf(perceiver)}))
            return;
        ILifetime* item = nullptr;
        for (int i = 0; i < lifetimeList.Count(); ++i)
            if (lifetimeList.LifetimeListBase::TryGetAtIndex(i, item))
                perceiver->OnInitialized(LifetimeCast<T>(item));
    }
    void RemovePerceiver(ILifetimePerceiver<T>* perceiver) {
        if (!perceiver || !Helper::RemoveSwapBack(perceivers, PerceiverEntry{perceiver, nullptr})) return;
        ILifetime* item = nullptr;
        for (int i = 0; i < lifetimeList.Count(); ++i)
            if (lifetimeList.LifetimeListBase::TryGetAtIndex(i, item))
                perceiver->OnDisposed(LifetimeCast<T>(item));
    }

    void AddObserver(T* instance, ILifetimeObserver<T>* observer, bool forceCachedEvents) {
        if (!instance || !observer) return;
        InstanceEntry& entry = Entry(instance);
        if (!entry.observers) entry.observers = std::make_shared<std::vector<ObserverEntry>>();
        PruneDead(*entry.observers);
        Helper::AddUnique(*entry.observers, ObserverEntry{observer, detail::LifeOf(observer)});
        if (forceCachedEvents && instance->IsLifetimeInitialized()) observer->OnInitialized(instance);
    }
    void RemoveObserver(T* instance, ILifetimeObserver<T>* observer, bool forceCachedEvents) {
        if (!instance || !observer) return;
        auto found = instances.find(KeyOf(instance));
        if (found == instances.end() || !found->second.observers) return;
        if (!Helper::RemoveSwapBack(*found->second.observers, ObserverEntry{observer, nullptr})) return;
        if (forceCachedEvents && instance->IsLifetimeInitialized()) observer->OnDisposed(instance);
    }
    // Takes the observer off every instance of this node; it hears each of them that is still live go.
    void RemoveObserver(ILifetimeObserver<T>* observer) {
        std::vector<std::uint64_t> keys;
        keys.reserve(instances.size());
        for (const auto& [key, entry] : instances) keys.push_back(key);
        for (std::uint64_t key : keys) {
            auto found = instances.find(key);
            if (found == instances.end() || !found->second.observers) continue;
            if (!Helper::RemoveSwapBack(*found->second.observers, ObserverEntry{observer, nullptr})) continue;
            T* instance = found->second.instance;
            if (found->second.Live()) observer->OnDisposed(instance);
        }
    }

    void AddInitializedCallback(const LifetimeCallback<T>& callback) {
        if (callback) initializedDelegate.push_back(callback);
    }
    void RemoveInitializedCallback(const LifetimeCallback<T>& callback) {
        RemoveLast(initializedDelegate, callback);
    }
    void AddDisposedCallback(const LifetimeCallback<T>& callback) {
        if (callback) disposedDelegate.push_back(callback);
    }
    void RemoveDisposedCallback(const LifetimeCallback<T>& callback) {
        RemoveLast(disposedDelegate, callback);
    }

    void AddInstanceInitializedCallback(T* instance, const LifetimeCallback<T>& callback) {
        if (instance && callback) Entry(instance).initialized.push_back(callback);
    }
    void RemoveInstanceInitializedCallback(T* instance, const LifetimeCallback<T>& callback) {
        if (!instance) return;
        auto found = instances.find(KeyOf(instance));
        if (found != instances.end()) RemoveLast(found->second.initialized, callback);
    }
    void AddInstanceDisposedCallback(T* instance, const LifetimeCallback<T>& callback) {
        if (instance && callback) Entry(instance).disposed.push_back(callback);
    }
    void RemoveInstanceDisposedCallback(T* instance, const LifetimeCallback<T>& callback) {
        if (!instance) return;
        auto found = instances.find(KeyOf(instance));
        if (found != instances.end()) RemoveLast(found->second.disposed, callback);
    }

    void AddPerceiverObject(ILifetime* perceiver) override {
        if (auto* p = dynamic_cast<ILifetimePerceiver<T>*>(perceiver)) AddPerceiver(p);
    }
    void RemovePerceiverObject(ILifetime* perceiver) override {
        if (auto* p = dynamic_cast<ILifetimePerceiver<T>*>(perceiver)) RemovePerceiver(p);
    }
    void RemoveObserverObject(ILifetime* observer) override {
        if (auto* o = dynamic_cast<ILifetimeObserver<T>*>(observer)) RemoveObserver(o);
    }

    size_t InstanceRegistrationCount() const override { return instances.size(); }
    size_t PerceiverCount() const override { return perceivers.size(); }

  protected:
    // Observer and perceiver lists are walked by index with the count re-read at every step: entries
    // appended during the walk are reached, a swap-back removal skips the entry moved into the hole.
    void NotifyObserversInitialized(ILifetime* lifetime) override { NotifyObservers(lifetime, true); }
    void NotifyObserversDisposed(ILifetime* lifetime) override { NotifyObservers(lifetime, false); }
    void NotifyInstanceInitialized(ILifetime* lifetime) override { NotifyInstance(lifetime, true); }
    void NotifyInstanceDisposed(ILifetime* lifetime) override { NotifyInstance(lifetime, false); }
    void NotifyPerceiversInitialized(ILifetime* lifetime) override {
        if (perceivers.empty()) return;
        T* item = LifetimeCast<T>(lifetime);
        for (size_t i = 0; i < perceivers.size(); ++i) {
            PerceiverEntry entry = perceivers[i];
            if (entry.Alive()) entry.perceiver->OnInitialized(item);
        }
    }
    void NotifyPerceiversDisposed(ILifetime* lifetime) override {
        if (perceivers.empty()) return;
        T* item = LifetimeCast<T>(lifetime);
        for (size_t i = 0; i < perceivers.size(); ++i) {
            PerceiverEntry entry = perceivers[i];
            if (entry.Alive()) entry.perceiver->OnDisposed(item);
        }
    }
    void NotifyPerceiversFreed(std::uint64_t serial) override {
        for (size_t i = 0; i < perceivers.size(); ++i) {
            PerceiverEntry entry = perceivers[i];
            if (entry.Alive()) entry.perceiver->OnFreed(serial);
        }
    }
    // A combined callback runs on the callbacks as they were when it started, like a delegate.
    void NotifyTypeInitialized(ILifetime* lifetime) override { Run(initializedDelegate, lifetime); }
    void NotifyTypeDisposed(ILifetime* lifetime) override { Run(disposedDelegate, lifetime); }
    void DropInstance(ILifetime* lifetime) override { instances.erase(KeyOf(lifetime)); }

  private:
    struct PerceiverEntry {
        ILifetimePerceiver<T>* perceiver;
        std::shared_ptr<engine::ObjectLife> life;
        bool Alive() const { return !life || life->object; }
        bool operator==(const PerceiverEntry& other) const { return perceiver == other.perceiver; }
    };
    struct ObserverEntry {
        ILifetimeObserver<T>* observer;
        std::shared_ptr<engine::ObjectLife> life;
        bool Alive() const { return !life || life->object; }
        bool operator==(const ObserverEntry& other) const { return observer == other.observer; }
    };
    struct InstanceEntry {
        T* instance = nullptr;
        std::shared_ptr<engine::ObjectLife> life;
        // Shared so that a walk survives the entry being dropped by a listener.
        std::shared_ptr<std::vector<ObserverEntry>> observers;
        std::vector<LifetimeCallback<T>> initialized;
        std::vector<LifetimeCallback<T>> disposed;
        bool Live() const { return (!life || life->object) && instance->IsLifetimeInitialized(); }
    };

    // Entries of registrants whose objects are gone, so that a new object at the same address is not
    // taken for one already registered.
    template <class E>
    static void PruneDead(std::vector<E>& entries) {
        for (size_t i = entries.size(); i-- > 0;)
            if (!entries[i].Alive()) Helper::RemoveAtSwapBack(entries, i);
    }

    InstanceEntry& Entry(T* instance) {
        InstanceEntry& entry = instances[KeyOf(instance)];
        if (!entry.instance) {
            entry.instance = instance;
            entry.life = detail::LifeOf(instance);
        }
        return entry;
    }

    void NotifyObservers(ILifetime* lifetime, bool initialized) {
        auto found = instances.find(KeyOf(lifetime));
        if (found == instances.end() || !found->second.observers || found->second.observers->empty()) return;
        std::shared_ptr<std::vector<ObserverEntry>> observers = found->second.observers;
        T* item = LifetimeCast<T>(lifetime);
        for (size_t i = 0; i < observers->size(); ++i) {
            ObserverEntry entry = (*observers)[i];
            if (!entry.Alive()) continue;
            if (initialized) {
                entry.observer->OnInitialized(item);
            } else {
                entry.observer->OnDisposed(item);
            }
        }
    }

    void NotifyInstance(ILifetime* lifetime, bool initialized) {
        auto found = instances.find(KeyOf(lifetime));
        if (found == instances.end()) return;
        auto& callbacks = initialized ? found->second.initialized : found->second.disposed;
        if (callbacks.empty()) return;
        std::vector<LifetimeCallback<T>> snapshot = callbacks;
        T* item = LifetimeCast<T>(lifetime);
        for (const auto& callback : snapshot) callback(item);
    }

    static void Run(const std::vector<LifetimeCallback<T>>& callbacks, ILifetime* lifetime) {
        if (callbacks.empty()) return;
        std::vector<LifetimeCallback<T>> snapshot = callbacks;
        T* item = LifetimeCast<T>(lifetime);
        for (const auto& callback : snapshot) callback(item);
    }

    // Like removing a delegate: the last occurrence goes, the order of the rest is kept.
    static void RemoveLast(std::vector<LifetimeCallback<T>>& callbacks, const LifetimeCallback<T>& callback) {
        if (!callback) return;
        for (size_t i = callbacks.size(); i-- > 0;)
            if (callbacks[i] == callback) {
                callbacks.erase(callbacks.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::vector<PerceiverEntry> perceivers;
    std::map<std::uint64_t, InstanceEntry> instances;
    std::vector<LifetimeCallback<T>> initializedDelegate;
    std::vector<LifetimeCallback<T>> disposedDelegate;
    LifetimeList<T> lifetimeList;
};

}  // namespace Tovarin::LifetimeManagement
