#include "frameworks/units/active_ability_system.h"

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "frameworks/units/unit_framework_text.h"

namespace Tovarin::UnitFramework {

namespace {

struct SystemState {
    engine::Ref<ActiveAbilitySystem> instance;
    bool isRunning = false;
};

SystemState& state() {
    static SystemState s;
    return s;
}

bool GameRunning() {
    engine::Player* player = engine::Player::Current();
    return player && !player->quitRequested();
}

}  // namespace

bool ActiveAbilitySystem::IsRunning() {
    return state().isRunning;
}

void ActiveAbilitySystem::ResetState() {
    state() = SystemState{};
}

void ActiveAbilitySystem::InitializeOnLoad() {
    SystemState& s = state();
    if (s.instance || !GameRunning()) return;
    s.isRunning = true;
    engine::GameObject* object = engine::GameObject::Create("ActiveAbilitySystem");
    object->AddComponent<ActiveAbilitySystem>();
    engine::DontDestroyOnLoad(object);
    engine::Log::Info("Active ability system initialized");
}

ActiveAbilitySystem* ActiveAbilitySystem::Instance() {
    SystemState& s = state();
    if (!s.isRunning) return nullptr;
    if (!s.instance && GameRunning()) {
        engine::GameObject* object = engine::GameObject::Create("ActiveAbilitySystem");
        object->AddComponent<ActiveAbilitySystem>();
        engine::DontDestroyOnLoad(object);
    }
    return s.instance.get();
}

void ActiveAbilitySystem::Construct() {
    LifetimeBehaviour::Construct();
    if (!state().instance) state().instance = this;
}

void ActiveAbilitySystem::Dispose() {
    LifetimeBehaviour::Dispose();
    SystemState& s = state();
    if (s.instance && s.instance.get() != this) return;  // a stray second system going away
    engine::Log::Info("Destroyed " + ShortTypeName(typeid(*this)));
    s.isRunning = false;
}

void ActiveAbilitySystem::AddActivator(IActiveAbility* ability, engine::Object* activator) {
    if (!state().isRunning || !ability) return;
    ActiveAbilitySystem* system = Instance();
    if (!system) return;
    if (ActiveComponent* component = system->GetActiveComponent(ability)) component->AddActivator(activator);
}

bool ActiveAbilitySystem::RemoveActivator(IActiveAbility* ability, engine::Object* activator) {
    if (!state().isRunning || !ability) return false;
    ActiveAbilitySystem* system = Instance();
    if (!system) return false;
    ActiveComponent* component = system->GetActiveComponent(ability);
    return component && component->RemoveActivator(activator);
}

void ActiveAbilitySystem::OnInitialized(IActiveAbility* ability) {
    GetActiveComponent(ability);
}

ActiveComponent* ActiveAbilitySystem::GetActiveComponent(IActiveAbility* ability) {
    if (const auto* object = dynamic_cast<const engine::Object*>(ability)) {
        auto found = activeComponents.find(object->GetInstanceID());
        if (found != activeComponents.end()) {
            ActiveComponent* component = found->second.get();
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
        if (component->Ability() == ability || !component->Ability()) {
            chosen = component;
            break;
        }
    }
    if (!chosen) chosen = owner->gameObject().AddComponent<ActiveComponent>();
    chosen->SetAbility(ability);
    activeComponents.insert_or_assign(owner->GetInstanceID(), engine::Ref<ActiveComponent>(chosen));
    return chosen;
}

}  // namespace Tovarin::UnitFramework
