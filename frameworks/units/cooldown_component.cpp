/*
 * Listens for acts of the ability on its object, holds that ability off from each act, and uses
 * per-frame updates only while a cooldown runs.
 */
#include "frameworks/units/cooldown_component.h"

#include <stdexcept>

#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin::UnitFramework {

void CooldownComponent::Awake() {
    ability = GetComponent<IActAbility>();
    if (!ability) throw std::runtime_error("");
}

void CooldownComponent::OnEnable() {
    if (!ability) ability = GetComponent<IActAbility>();
    if (IActAbility* acting = ability.get()) acting->Acted().Add<&CooldownComponent::OnActed>(this);
}

void CooldownComponent::OnDisable() {
    if (IActAbility* acting = ability.get()) acting->Acted().Remove<&CooldownComponent::OnActed>(this);
}

void CooldownComponent::OnActed(IActAbility*) {
    // Each act restarts the cooldown from the current time.
    lastAct = static_cast<float>(engine::Time::time());
    TimeManagement::EnableUpdates(this);
    if (IActAbility* acting = ability.get()) acting->AddDeactivator(this);
}

void CooldownComponent::OnUpdate() {
    // The bound itself still counts as waiting: an act at 10 s with a cooldown of 0.5 s is
    // released by the first update later than 10.5 s.
    if (static_cast<float>(engine::Time::time()) <= lastAct + cooldown) return;
    if (IActAbility* acting = ability.get()) acting->RemoveDeactivator(this);
    TimeManagement::DisableUpdates(this);
}

}  // namespace Tovarin::UnitFramework
