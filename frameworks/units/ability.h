#pragma once

#include <exception>
#include <typeinfo>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/active_descendants.h"
#include "frameworks/units/i_ability.h"
#include "frameworks/units/i_ability_option.h"
#include "frameworks/units/interface_ref.h"
#include "frameworks/util/internal_list_extensions.h"

namespace Tovarin::UnitFramework {

// Base of every ability of a unit of class U: an engine behaviour (not a LifetimeBehaviour) whose
// lifecycle its unit drives through AbilityConstruct, AbilityInitialize and AbilityDispose.
//
// It is active exactly while it is initialized and has no deactivator. The framework's own deactivators:
// the ability's object while that object is inactive (the engine's OnEnable/OnDisable), and the parent
// ability's Transform, which stands for "the parent ability is inactive" on every inner ability (an
// ability on a descendant object). Game code adds its own (status effects, activators, cooldowns).
//
// Unlike LifetimeBehaviour, an ability announces its disposal before its own Dispose runs. Overrides of
// Construct, Initialize, Dispose, Destroy, OnEnable and OnDisable call the base version; inside a subclass
// `Destroy` names the lifecycle step, so destroy objects with `engine::Destroy`.
template <class U>
class Ability : public engine::Behaviour, public virtual IAbility<U> {
  public:
    using UnitType = U;
    using engine::Behaviour::GetComponent;

    ~Ability() override;

    // ---- IAbility ----
    U* Unit() const override { return unit.get(); }
    void AbilityConstruct(U* owner) override;
    void AbilityInitialize(U* owner) override;
    void AbilityDispose(U* owner) override;

    // ---- IAbilityBase ----
    engine::Event<IAbilityBase*>& Activated() override { return activated; }
    engine::Event<IAbilityBase*>& Deactivated() override { return deactivated; }
    bool IsActive() const override { return isActive; }
    void AddDeactivator(engine::Object* deactivator) override;
    void RemoveDeactivator(engine::Object* deactivator) override;
    void GetDeactivators(DeactivatorList& list) const override;
    int DeactivatorsCount() const { return static_cast<int>(deactivators.size()); }

    bool IsLifetimeInitialized() const override { return isLifetimeInitialized; }
    bool IsConstructed() const { return isConstructed; }

    // For a pooled ability going back to the pool: no unit, not initialized (disposed first if need be).
    void ClearUnit();

    // ---- options ----
    IAbilityOption* ActiveOption() const { return activeOption.get(); }
    // Chooses the first inner option that is a T, unless the active one outranks `priority` or is exactly
    // a T already.
    template <class T>
    void EnableOption(int priority);
    // Drops the active option when `priority` reaches its own.
    void DisableOptions(int priority);
    // Resets the active option's priority; it stays the active option.
    void DisablePrioritOption();

  protected:
    virtual void Construct() {}
    virtual void Initialize() {}
    virtual void Dispose() {}
    virtual void Destroy() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

    // While initialized, the ability's object being active or not switches the object as deactivator.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnDestroy() final;

    void UpdateState();
    // Steps 3-8 of the disposal; `guarded` logs a failing step and goes on (the object is going away).
    void DisposeSteps(bool guarded);

    bool isConstructed = false;
    bool isLifetimeInitialized = false;
    engine::Event<IAbilityBase*> activated;
    engine::Event<IAbilityBase*> deactivated;
    engine::Ref<U> unit;
    bool isActive = false;
    InterfaceRef<IAbilityOption> activeOption;
    std::vector<InterfaceRef<IAbilityOption>> innerOptions;
    DeactivatorList deactivators;
    bool canUpdateState = false;
    std::vector<InterfaceRef<IAbility<U>>> innerAbilities;
    bool innerAbilitiesGathered = false;
    const std::type_info* announcedType_ = nullptr;
};

namespace ability_detail {
template <class F>
void Step(bool guarded, F&& step) {
    if (!guarded) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
        engine::Log::CurrentException();
    }
}
}  // namespace ability_detail

// The engine skips OnDestroy for a component whose object never woke, so an ability initialized by its
// unit on an object that never became active can be freed still announced.
template <class U>
Ability<U>::~Ability() {
    if (!isLifetimeInitialized || !announcedType_ || !LifetimeManagement::Lifetime::IsRunning()) return;
    engine::Log::Error(LifetimeManagement::LifetimeTypeName(*announcedType_) +
                       " was freed while initialized, without being destroyed; dropped from the registry");
    LifetimeManagement::Lifetime::OnFreedWhileInitialized(this, *announcedType_);
}

template <class U>
void Ability<U>::AbilityConstruct(U* owner) {
    if (!unit) {
        unit = owner;
    } else if (isLifetimeInitialized) {
        engine::Log::Exception(std::string_view());
        return;
    }

    const engine::GameObject* unitRoot = unit ? &unit->gameObject() : nullptr;
    innerAbilities.clear();
    for (IAbility<U>* inner : ActiveDescendants<IAbility<U>>(gameObject(), unitRoot)) {
        const auto* component = dynamic_cast<const engine::Component*>(inner);
        if (component && &component->gameObject() == &gameObject()) continue;
        innerAbilities.emplace_back(inner);
    }
    innerAbilitiesGathered = true;

    innerOptions.clear();
    for (IAbilityOption* option : ActiveDescendants<IAbilityOption>(gameObject(), unitRoot))
        innerOptions.emplace_back(option);

    if (!isConstructed) {
        Construct();
        isConstructed = true;
    }
}

template <class U>
void Ability<U>::AbilityInitialize(U* owner) {
    if (isLifetimeInitialized || !owner || owner != unit.get()) {
        engine::Log::Exception(std::string_view());
        return;
    }
    Initialize();
    isLifetimeInitialized = true;
    announcedType_ = &typeid(*this);
    LifetimeManagement::Lifetime::OnInitialized(this);
    canUpdateState = true;
    if (gameObject().activeInHierarchy()) {
        UpdateState();
    } else {
        // The engine does not call the disable hook for an object that was inactive all along.
        OnDisable();
    }
}

template <class U>
void Ability<U>::AbilityDispose(U* owner) {
    if (!isLifetimeInitialized) return;
    if (!owner || owner != unit.get()) {
        engine::Log::Exception(std::string_view());
        return;
    }
    DisposeSteps(false);
}

template <class U>
void Ability<U>::DisposeSteps(bool guarded) {
    using ability_detail::Step;
    bool wasActive = isActive;
    if (isActive) {
        isActive = false;
        Step(guarded, [&] { OnDeactivated(); });
    }
    deactivators.clear();
    isLifetimeInitialized = false;
    Step(guarded, [&] { LifetimeManagement::Lifetime::OnDisposed(this); });
    Step(guarded, [&] { Dispose(); });
    if (wasActive) Step(guarded, [&] { deactivated.Invoke(this); });
    canUpdateState = false;
}

template <class U>
void Ability<U>::ClearUnit() {
    if (isLifetimeInitialized) DisposeSteps(false);
    unit.reset();
    isLifetimeInitialized = false;
}

template <class U>
void Ability<U>::AddDeactivator(engine::Object* deactivator) {
    LifetimeManagement::InternalListExtensions::AddUniqueByID(deactivators,
                                                              engine::Ref<engine::Object>(deactivator));
    if (isLifetimeInitialized && innerAbilitiesGathered) UpdateState();
}

template <class U>
void Ability<U>::RemoveDeactivator(engine::Object* deactivator) {
    bool removed = LifetimeManagement::InternalListExtensions::RemoveByID(
        deactivators, engine::Ref<engine::Object>(deactivator));
    if (removed && isLifetimeInitialized && innerAbilitiesGathered) UpdateState();
}

template <class U>
void Ability<U>::GetDeactivators(DeactivatorList& list) const {
    list.insert(list.end(), deactivators.begin(), deactivators.end());
}

template <class U>
void Ability<U>::UpdateState() {
    if (!canUpdateState) return;
    if (!innerAbilitiesGathered) {
        engine::Log::Error("Ability is not initialized completely");
        return;
    }
    bool nowActive = deactivators.empty();
    engine::Transform* placement = &transform();
    // A copy: inner abilities' handlers may come back here.
    std::vector<InterfaceRef<IAbility<U>>> inner = innerAbilities;
    for (const auto& handle : inner) {
        IAbility<U>* ability = handle.get();
        if (!ability) continue;
        if (nowActive) {
            ability->RemoveDeactivator(placement);
        } else {
            ability->AddDeactivator(placement);
        }
    }
    // A handler above changed our deactivators: the evaluation it caused has settled the state.
    if (nowActive != deactivators.empty() || !canUpdateState) return;
    if (nowActive == isActive) return;
    isActive = nowActive;
    if (nowActive) {
        OnActivated();
        activated.Invoke(this);
    } else {
        try {
            OnDeactivated();
        } catch (...) {
            engine::Log::CurrentException();
        }
        try {
            deactivated.Invoke(this);
        } catch (...) {
            engine::Log::CurrentException();
        }
    }
}

template <class U>
void Ability<U>::OnEnable() {
    if (isLifetimeInitialized) RemoveDeactivator(&gameObject());
}

template <class U>
void Ability<U>::OnDisable() {
    if (isLifetimeInitialized) AddDeactivator(&gameObject());
}

// The memory goes right after this, so every step runs even when one fails.
template <class U>
void Ability<U>::OnDestroy() {
    if (isLifetimeInitialized) DisposeSteps(true);
    ability_detail::Step(true, [&] { Destroy(); });
    ability_detail::Step(true, [&] { LifetimeManagement::Lifetime::OnDestroyed(this); });
}

template <class U>
template <class T>
void Ability<U>::EnableOption(int priority) {
    if (IAbilityOption* active = activeOption.get()) {
        if (priority < active->EnablerPriority()) return;
        if (typeid(*active) == typeid(T)) return;
        active->SetEnablerPriority(0);
    }
    if (innerOptions.empty()) return;
    activeOption = InterfaceRef<IAbilityOption>();
    for (const auto& handle : innerOptions) {
        IAbilityOption* option = handle.get();
        if (option && dynamic_cast<T*>(option)) {
            activeOption = option;
            option->SetEnablerPriority(priority);
            return;
        }
    }
}

template <class U>
void Ability<U>::DisableOptions(int priority) {
    IAbilityOption* active = activeOption.get();
    if (!active || priority < active->EnablerPriority()) return;
    active->SetEnablerPriority(0);
    activeOption = InterfaceRef<IAbilityOption>();
}

template <class U>
void Ability<U>::DisablePrioritOption() {
    if (IAbilityOption* active = activeOption.get()) active->SetEnablerPriority(0);
}

}  // namespace Tovarin::UnitFramework
