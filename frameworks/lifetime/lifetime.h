#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "frameworks/lifetime/delegate_tree.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_callback.h"
#include "frameworks/lifetime/lifetime_list.h"
#include "frameworks/lifetime/lifetime_types.h"

namespace Tovarin::LifetimeManagement {

// The registry of every live lifecycle object: a service locator (the first live instance of a class
// or interface, or the live list of all of them) and an event hub for initializations and disposals.
// It lives as a component on the persistent object "Lifetime" and runs from its first use until that
// object is destroyed or the application quits; after that every operation is ignored and lookups
// return none. Each game (Player) has its own registry, tables and listeners; without a game every
// operation is ignored. Main thread only; listeners may announce, register and loop over live lists
// while an announcement is running. Exceptions of listeners are not caught here.
//
// Every generic operation is addressed to the node of exactly T, the static type at the call site;
// naming a type that is not a registered lifecycle type throws std::out_of_range.
class Lifetime final : public engine::Behaviour {
  public:
    // ---- registration (see LifetimeTypes for the rules) ----
    template <class T, class Base = NoBase, class... Interfaces>
    static void RegisterType() {
        LifetimeTypes::RegisterClass<T, Base, Interfaces...>();
    }
    template <class I, class... Extends>
    static void RegisterInterface() {
        LifetimeTypes::RegisterInterface<I, Extends...>();
    }

    // The start-up load hook: makes sure the registry exists and logs "<name> initialized".
    static void InitializeOnLoad();
    // The registry component, found among the loaded objects or made on first use; none while not
    // running (or when no game is running).
    static Lifetime* Instance();
    // False once the registry was destroyed or the game quit, and when no game is running.
    static bool IsRunning();

    // ---- announcements, addressed to the node of the object's exact type ----
    static void OnInitialized(ILifetime* lifetime);
    static void OnDisposed(ILifetime* lifetime);
    // Throws std::logic_error (empty message) when the object still reports being initialized.
    static void OnDestroyed(ILifetime* lifetime);
    // For an object whose memory is going while it is still announced (no listener can be told about
    // it any more): takes it out of the live list of `exactType` and drops what names it, silently.
    static void OnFreedWhileInitialized(ILifetime* lifetime, const std::type_info& exactType);

    // ---- lookups ----
    template <class T>
    static T* GetCached() {
        DelegateTree<T>* tree = Tree<T>();
        return tree ? tree->GetCached() : nullptr;
    }
    // The same list object for the whole game.
    template <class T>
    static LifetimeList<T>* GetList() {
        DelegateTree<T>* tree = Tree<T>();
        return tree ? &tree->GetCachedList() : nullptr;
    }

    // ---- perceivers and observers ----
    template <class T>
    static void AddPerceiver(ILifetimePerceiver<T>* perceiver) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->AddPerceiver(perceiver);
    }
    template <class T>
    static void RemovePerceiver(ILifetimePerceiver<T>* perceiver) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->RemovePerceiver(perceiver);
    }
    template <class T>
    static void AddObserver(std::type_identity_t<T>* instance, ILifetimeObserver<T>* observer,
                            bool forceCachedEvents) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->AddObserver(instance, observer, forceCachedEvents);
    }
    template <class T>
    static void RemoveObserver(std::type_identity_t<T>* instance, ILifetimeObserver<T>* observer,
                               bool forceCachedEvents) {
        if (!instance) return;
        if (DelegateTree<T>* tree = Tree<T>()) tree->RemoveObserver(instance, observer, forceCachedEvents);
    }

    // ---- type-level callbacks ----
    template <class T>
    static void AddInitializedCallback(const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->AddInitializedCallback(callback);
    }
    template <class T>
    static void RemoveInitializedCallback(const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->RemoveInitializedCallback(callback);
    }
    template <class T>
    static void AddDisposedCallback(const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->AddDisposedCallback(callback);
    }
    template <class T>
    static void RemoveDisposedCallback(const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->RemoveDisposedCallback(callback);
    }
    // Adds each non-empty callback; with useCached the initialized one then runs for every live instance.
    template <class T>
    static void AddCallbacks(const LifetimeCallback<T>& initializedCallback,
                             const LifetimeCallback<T>& disposedCallback, bool useCached) {
        DelegateTree<T>* tree = Tree<T>();
        if (!tree) return;
        tree->AddInitializedCallback(initializedCallback);
        tree->AddDisposedCallback(disposedCallback);
        if (useCached && initializedCallback)
            for (T* item : tree->GetCachedList())
                if (item) initializedCallback(item);
    }
    // Removes each non-empty callback; with forceDisposed the disposed one then runs for every live instance.
    template <class T>
    static void RemoveCallbacks(const LifetimeCallback<T>& initializedCallback,
                                const LifetimeCallback<T>& disposedCallback, bool forceDisposed) {
        DelegateTree<T>* tree = Tree<T>();
        if (!tree) return;
        tree->RemoveInitializedCallback(initializedCallback);
        tree->RemoveDisposedCallback(disposedCallback);
        if (forceDisposed && disposedCallback)
            for (T* item : tree->GetCachedList())
                if (item) disposedCallback(item);
    }

    // ---- per-instance callbacks ----
    template <class T>
    static void AddInstanceInitializedCallback(std::type_identity_t<T>* instance,
                                               const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->AddInstanceInitializedCallback(instance, callback);
    }
    template <class T>
    static void RemoveInstanceInitializedCallback(std::type_identity_t<T>* instance,
                                                  const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->RemoveInstanceInitializedCallback(instance, callback);
    }
    template <class T>
    static void AddInstanceDisposedCallback(std::type_identity_t<T>* instance,
                                            const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->AddInstanceDisposedCallback(instance, callback);
    }
    template <class T>
    static void RemoveInstanceDisposedCallback(std::type_identity_t<T>* instance,
                                               const LifetimeCallback<T>& callback) {
        if (DelegateTree<T>* tree = Tree<T>()) tree->RemoveInstanceDisposedCallback(instance, callback);
    }

    // ---- the type tables, for inspection ----
    template <class T>
    static const DelegateTreeBase* GetTree() {
        return Tree<T>();
    }
    static const std::vector<std::pair<std::type_index, std::vector<std::type_index>>>& AvailableTypes();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

  private:
    template <class T>
    static DelegateTree<T>* Tree() {
        static_assert(IsLifetimeType<T>, "the registry only knows lifecycle types");
        return static_cast<DelegateTree<T>*>(TreeFor(typeid(T)));
    }
    // Null while not running; throws std::out_of_range for a type without a node.
    static DelegateTreeBase* TreeFor(const std::type_info& type);
    static Lifetime* FindLoaded();
};

}  // namespace Tovarin::LifetimeManagement
