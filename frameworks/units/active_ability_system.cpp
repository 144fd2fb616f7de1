/*
 * Keeps one activator system per player and gives each active ability the component that holds it
 * off. The load hook sets the running flag and creates the system object, whose Construct stores
 * itself in the per-player state. The static calls check that flag first, then reach the ability's
 * component through a cache keyed by instance id. Disposal clears the flag, after which those
 * calls do nothing.
 */
#include "frameworks/units/active_ability_system.h"

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "frameworks/units/unit_framework_text.h"

namespace Tovarin::UnitFramework {

namespace {

// The system of one game.
struct SystemState {
    // Written by Construct, not by the code that creates the object.
    engine::Ref<ActiveAbilitySystem> instance;
    bool isRunning = false;
};

// Null without a Player.
SystemState* state() {
    return engine::PerPlayer<SystemState>();
}

// Without making the state: a game that never ran the load hook is not running.
SystemState* RunningState() {
    engine::Player* player = engine::Player::Current();
    SystemState* s = player ? player->FindService<SystemState>() : nullptr;
    return s && s->isRunning ? s : nullptr;
}

// A player that has been asked to quit counts as no game, so no new system object is made during
// shutdown.
bool GameRunning() {
    engine::Player* player = engine::Player::Current();
    return player && !player->quitRequested();
}

// May return null: when the system is missing and the game is quitting, nothing is created.
// Callers must check the result.
ActiveAbilitySystem* InstanceOf(SystemState& s) {
    if (!s.instance && GameRunning()) {
        engine::GameObject* object = engine::GameObject::Create("ActiveAbilitySystem");
        object->AddComponent<ActiveAbilitySystem>();
        engine::DontDestroyOnLoad(object);
    }
    // Read again after the creation above, because adding the component runs Construct, which
    // fills the reference.
    return s.instance.get();
}

}  // namespace

bool ActiveAbilitySystem::IsRunning() {
    return RunningState() != nullptr;
}

void ActiveAbilitySystem::InitializeOnLoad() {
    // Also guarantees a current player, without which state() would be null in the next line.
    if (!GameRunning()) return;
    SystemState& s = *state();
    if (s.instance) return;
    // Set before the object is made, so code reached during its construction already sees a
    // running system.
    s.isRunning = true;
    engine::GameObject* object = engine::GameObject::Create("ActiveAbilitySystem");
    object->AddComponent<ActiveAbilitySystem>();
    engine::DontDestroyOnLoad(object);
    engine::Log::Info("Active ability system initialized");
}

ActiveAbilitySystem* ActiveAbilitySystem::Instance() {
    SystemState* s = RunningState();
    return s ? InstanceOf(*s) : nullptr;
}

void ActiveAbilitySystem::Construct() {
    LifetimeBehaviour::Construct();
    SystemState& s = *state();
    // The first system wins; a later one leaves the reference alone, and Dispose uses that to
    // recognise a stray.
    if (!s.instance) s.instance = this;
}

void ActiveAbilitySystem::Dispose() {
    LifetimeBehaviour::Dispose();
    SystemState& s = *state();
    if (s.instance && s.instance.get() != this) return;  // a stray second system going away
    engine::Log::Info("Destroyed " + ShortTypeName(typeid(*this)));
    // The reference is not cleared here; this flag is what makes Instance and the activator calls
    // stop.
    s.isRunning = false;
}

void ActiveAbilitySystem::AddActivator(IActiveAbility* ability, engine::Object* activator) {
    SystemState* s = RunningState();
    if (!s || !ability) return;
    ActiveAbilitySystem* system = InstanceOf(*s);
    if (!system) return;
    if (ActiveComponent* component = system->GetActiveComponent(ability)) component->AddActivator(activator);
}

bool ActiveAbilitySystem::RemoveActivator(IActiveAbility* ability, engine::Object* activator) {
    SystemState* s = RunningState();
    if (!s || !ability) return false;
    ActiveAbilitySystem* system = InstanceOf(*s);
    if (!system) return false;
    ActiveComponent* component = system->GetActiveComponent(ability);
    return component && component->RemoveActivator(activator);
}

void ActiveAbilitySystem::OnInitialized(IActiveAbility* ability) {
    // Called for its side effect: the component is found or made and bound, and with no activators
    // it then holds the ability off.
    GetActiveComponent(ability);
}

ActiveComponent* ActiveAbilitySystem::GetActiveComponent(IActiveAbility* ability) {
    if (const auto* object = dynamic_cast<const engine::Object*>(ability)) {
        auto found = activeComponents.find(object->GetInstanceID());
        if (found != activeComponents.end()) {
            ActiveComponent* component = found->second.get();
            // A cached component counts only while it is still bound to this ability. If it is
            // gone or was rebound, the entry is dropped and the search starts again on the object.
            if (component && component->Ability() == ability) return component;
            activeComponents.erase(found);
        }
    }
    return CreateActiveComponent(ability);
}

ActiveComponent* ActiveAbilitySystem::CreateActiveComponent(IActiveAbility* ability) {
    auto* owner = dynamic_cast<engine::Component*>(ability);
    if (!owner) {
        engine::Log::Exception(std::string_view("The method or operation is not implemented."));
        return nullptr;
    }
    ActiveComponent* chosen = nullptr;
    for (ActiveComponent* component : owner->GetComponents<ActiveComponent>()) {
        // An unbound component already on the object is adopted instead of adding another. One
        // bound to a different ability is skipped, so two active abilities on one object each get
        // their own component.
        if (component->Ability() == ability || !component->Ability()) {
            chosen = component;
            break;
        }
    }
    if (!chosen) chosen = owner->gameObject().AddComponent<ActiveComponent>();
    // Does nothing when the component is already bound to this ability, so its activators survive
    // being found again.
    chosen->SetAbility(ability);
    activeComponents.insert_or_assign(owner->GetInstanceID(), engine::Ref<ActiveComponent>(chosen));
    return chosen;
}

}  // namespace Tovarin::UnitFramework
