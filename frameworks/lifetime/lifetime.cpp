/*
 * Keeps one Lifetime component per Player and passes lifecycle announcements to the registry node
 * of the object's exact type. Instance() finds or creates the component on first use, Awake
 * registers it, and both build the type tables before nodes are looked up. They share
 * RegistryState: once the registered component is destroyed or the application quits, isRunning is
 * false, Instance() returns null and announcements are dropped.
 */
#include "frameworks/lifetime/lifetime.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"

namespace Tovarin::LifetimeManagement {

namespace {

// The registry of one game.
struct RegistryState {
    engine::Ref<Lifetime> instance;
    bool needsInstance = true;
    bool isRunning = true;
};

// Null without a Player.
RegistryState* registry() {
    return engine::PerPlayer<RegistryState>();
}

bool GameRunning() {
    engine::Player* player = engine::Player::Current();
    return player && !player->quitRequested();
}

}  // namespace

// A game that has not used its registry yet is running; without a game nothing is.
bool Lifetime::IsRunning() {
    engine::Player* player = engine::Player::Current();
    if (!player) return false;
    const RegistryState* s = player->FindService<RegistryState>();
    return !s || s->isRunning;
}

void Lifetime::InitializeOnLoad() {
    if (!GameRunning()) return;
    RegistryState& s = *registry();
    if (s.instance) return;
    // OnDestroy leaves this false, and Instance() would then return null before looking for a new
    // component.
    s.isRunning = true;
    // A registry that was destroyed is not registered any more; look again.
    s.needsInstance = true;
    if (Lifetime* instance = Instance()) engine::Log::Info(instance->name() + " initialized");
}

Lifetime* Lifetime::FindLoaded() {
    engine::Player* player = engine::Player::Current();
    if (!player) return nullptr;
    for (engine::Scene* scene : player->scenes().loadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (Lifetime* found : root->GetComponentsInChildren<Lifetime>(false))
                if (!found->destroyRequested() && !found->gameObject().destroyRequested()) return found;
    return nullptr;
}

Lifetime* Lifetime::Instance() {
    engine::Player* player = engine::Player::Current();
    if (!player) return nullptr;
    RegistryState& s = player->Service<RegistryState>();
    if (!s.isRunning) return nullptr;
    if (s.needsInstance) {
        if (player->quitRequested()) return nullptr;
        Lifetime* found = FindLoaded();
        if (!found) found = engine::GameObject::Create("Lifetime")->AddComponent<Lifetime>();
        // Awake may have registered a component by now, and that one is kept.
        if (!s.instance) s.instance = found;
        s.needsInstance = false;
        LifetimeTypes::Build();
    }
    return s.instance.get();
}

void Lifetime::Awake() {
    RegistryState& s = *registry();
    s.isRunning = GameRunning();
    Lifetime* registered = s.instance.get();
    if (registered && registered != this) {
        // A second component removes its whole game object and leaves the registered one in place.
        engine::Destroy(&gameObject());
        return;
    }
    s.instance = this;
    s.needsInstance = false;
    engine::DontDestroyOnLoad(&gameObject());
    LifetimeTypes::Build();
}

void Lifetime::OnDestroy() {
    RegistryState& s = *registry();
    // A duplicate removed by Awake must not stop the registry, so the flag is cleared only for the
    // registered component.
    if (s.instance.get() == this) s.isRunning = false;
}

void Lifetime::OnApplicationQuit() {
    registry()->isRunning = false;
}

// Null means no registry is available and callers skip the announcement; a type without a node
// throws instead.
DelegateTreeBase* Lifetime::TreeFor(const std::type_info& type) {
    if (!Instance()) return nullptr;
    DelegateTreeBase* tree = LifetimeTypes::Find(type);
    if (!tree) throw std::out_of_range("no lifetime node for " + LifetimeTypeName(type));
    return tree;
}

const std::vector<std::pair<std::type_index, std::vector<std::type_index>>>& Lifetime::AvailableTypes() {
    return LifetimeTypes::AvailableTypes();
}

void Lifetime::OnInitialized(ILifetime* lifetime) {
    if (!lifetime) return;
    if (DelegateTreeBase* tree = TreeFor(typeid(*lifetime))) tree->InvokeInitialized(lifetime);
}

void Lifetime::OnDisposed(ILifetime* lifetime) {
    if (!lifetime) return;
    if (DelegateTreeBase* tree = TreeFor(typeid(*lifetime))) tree->InvokeDisposed(lifetime);
}

// The object must be disposed first: InvokeDestroyed throws std::logic_error while
// IsLifetimeInitialized() is true.
void Lifetime::OnDestroyed(ILifetime* lifetime) {
    if (!lifetime) return;
    if (DelegateTreeBase* tree = TreeFor(typeid(*lifetime))) tree->InvokeDestroyed(lifetime);
}

// The type comes from the caller because typeid inside a destructor names the class being
// destroyed, not the derived one whose node lists the object. Find is used directly, so no
// component is created and a type without a node is ignored.
void Lifetime::OnFreedWhileInitialized(ILifetime* lifetime, const std::type_info& exactType) {
    if (!lifetime || !IsRunning()) return;
    if (DelegateTreeBase* tree = LifetimeTypes::Find(exactType)) tree->Forget(lifetime);
}

}  // namespace Tovarin::LifetimeManagement
