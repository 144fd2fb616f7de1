/*
 * Adds one holder as deactivator to a unit's attacks and remembers each attack once, so a release
 * reaches just those held.
 */
#include "battle/effects/attack_hold.h"

#include <algorithm>

#include "battle/combat/i_agressive_ability.h"

namespace Tovarin {

void AttackHold::HoldOff(Character* unit, engine::Object* holder) {
    if (!unit) return;
    for (IAgressiveAbility* attack : unit->GetAbilities<IAgressiveAbility>()) {
        UnitFramework::IAbilityBase* ability = attack;
        bool known =
            std::any_of(held.begin(), held.end(), [&](const auto& handle) { return handle.Is(ability); });
        if (!known) held.emplace_back(ability);
        ability->AddDeactivator(holder);
    }
}

void AttackHold::Release(engine::Object* holder) {
    // Moved out first, so a release that leads back here finds nothing held. Handles whose ability
    // is gone yield null and are skipped.
    std::vector<UnitFramework::InterfaceRef<UnitFramework::IAbilityBase>> released = std::move(held);
    held.clear();
    for (const auto& handle : released)
        if (UnitFramework::IAbilityBase* ability = handle.get()) ability->RemoveDeactivator(holder);
}

}  // namespace Tovarin
