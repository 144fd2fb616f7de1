/*
 * Keeps two sets of passive abilities, those perceived and those active among them, and once a
 * frame calls PassiveAct on the active ones. The perceiver callbacks fill and empty the first set
 * and subscribe to each ability's events; those events then move abilities in and out of the
 * second. OnUpdate walks a copy of the active set, so an act may activate, hold off or dispose
 * abilities while the walk goes on.
 */
#include "frameworks/units/passive_system.h"

#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "frameworks/time/updatable_extensions.h"
#include "frameworks/units/unit_framework_text.h"

namespace Tovarin::UnitFramework {

namespace {
using Registry = engine::PlayerRegistry<PassiveSystem>;
}  // namespace

bool PassiveSystem::AbilitySet::Add(IPassiveAbility* ability) {
    const std::uint64_t serial = ability->LifetimeSerial();
    if (Contains(serial)) return false;
    index.emplace(serial, items.size());
    items.push_back(Entry{ability, serial});
    return true;
}

// The last entry fills the gap, so nothing else shifts: removing a from [a, b, c] moves c to slot
// 0, sets its index to 0 and leaves [c, b]. An unknown serial returns false and does not count as
// a removal.
bool PassiveSystem::AbilitySet::Remove(std::uint64_t serial) {
    auto found = index.find(serial);
    if (found == index.end()) return false;
    size_t slot = found->second;
    index.erase(found);
    // For the last entry this is skipped: writing its index would put the serial just erased back
    // into the map.
    if (slot + 1 < items.size()) {
        items[slot] = items.back();
        index[items[slot].serial] = slot;
    }
    items.pop_back();
    ++removals;
    return true;
}

void PassiveSystem::InitializeOnLoad() {
    engine::Player* player = engine::Player::Current();
    // Does nothing without a player, while quitting or when a system is registered, so repeated
    // calls leave one system.
    if (!player || player->quitRequested() || Registry::Get()) return;
    engine::GameObject* object = engine::GameObject::Create("PassiveSystem");
    object->AddComponent<PassiveSystem>();
    engine::DontDestroyOnLoad(object);
}

PassiveSystem* PassiveSystem::Instance() {
    return Registry::Get();
}

void PassiveSystem::Construct() {
    LifetimeBehaviour::Construct();
    // The first system constructed keeps the registration; one constructed later in the same game
    // leaves it alone.
    if (!Registry::Get()) Registry::Set(this);
}

void PassiveSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void PassiveSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void PassiveSystem::OnInitialized(IPassiveAbility* ability) {
    if (!passiveAbilities.Add(ability)) return;
    ability->Activated().Add<&PassiveSystem::OnAbilityActivated>(this);
    ability->Deactivated().Add<&PassiveSystem::OnAbilityDeactivated>(this);
    // An activation from before the subscription raised no event here, so the current state is
    // read once.
    if (ability->IsActive()) Activate(ability);
}

void PassiveSystem::OnDisposed(IPassiveAbility* ability) {
    const std::uint64_t serial = ability->LifetimeSerial();
    // Taken out here directly, so an ability disposed while active needs no Deactivated event to
    // leave the set.
    activeAbilities.Remove(serial);
    if (!passiveAbilities.Remove(serial)) return;
    ability->Activated().Remove<&PassiveSystem::OnAbilityActivated>(this);
    ability->Deactivated().Remove<&PassiveSystem::OnAbilityDeactivated>(this);
}

void PassiveSystem::OnFreed(std::uint64_t lifetimeSerial) {
    // Its events went with it: there is nothing to unsubscribe from.
    activeAbilities.Remove(lifetimeSerial);
    passiveAbilities.Remove(lifetimeSerial);
}

void PassiveSystem::OnAbilityActivated(IAbilityBase* ability) {
    if (auto* passive = dynamic_cast<IPassiveAbility*>(ability)) Activate(passive);
}

void PassiveSystem::Activate(IPassiveAbility* ability) {
    if (!activeAbilities.Add(ability)) engine::Log::Error("Doubled activation on " + AbilityText(ability));
}

void PassiveSystem::OnAbilityDeactivated(IAbilityBase* ability) {
    auto* passive = dynamic_cast<IPassiveAbility*>(ability);
    if (!passive || !activeAbilities.Remove(passive->LifetimeSerial()))
        engine::Log::Error("Deactivation without activation on " + AbilityText(ability));
}

void PassiveSystem::OnUpdate() {
    abilitiesList.assign(activeAbilities.items.begin(), activeAbilities.items.end());
    const size_t removalsBefore = activeAbilities.removals;
    for (size_t i = 0; i < abilitiesList.size(); ++i) {
        // Abilities lie scattered in memory: ask for the ones a few steps ahead early (a hint only: the
        // address is not read if the ability is gone by then).
        if (i + engine::kPrefetchAhead < abilitiesList.size())
            engine::PrefetchObject(abilitiesList[i + engine::kPrefetchAhead].ability, 2);
        const auto [ability, serial] = abilitiesList[i];
        // Membership first: an ability disposed during the walk may be on its way out of memory. Until
        // something leaves the set, every entry of the copy is still in it.
        if (activeAbilities.removals != removalsBefore && !activeAbilities.Contains(serial)) continue;
        if (!ability->IsActive()) continue;
        try {
            ability->PassiveAct();
        } catch (...) {
            engine::Log::CurrentException();
        }
    }
}

}  // namespace Tovarin::UnitFramework
