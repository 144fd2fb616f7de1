#pragma once

#include <algorithm>

#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "frameworks/units/i_ability_base.h"

namespace Tovarin {

// Takes an ended status effect off its unit. The unit keeps standing a plain copy of an effect template
// after taking its ability out; that copy is destroyed here, or ended effects would pile up under units
// that live on through the pool. A pooled copy has gone back to its pool; removals the unit defers (it is
// disposing) are left to the unit.
template <class T>
void RemoveEffect(T* effect) {
    Character* unit = effect->Unit();
    if (!unit) return;
    auto listed = [&] {
        auto abilities = unit->Abilities();
        return std::find(abilities.begin(), abilities.end(), effect) != abilities.end();
    };
    if (!listed()) return;
    unit->RemoveAbility(effect);
    if (listed() || !effect->Unit()) return;
    engine::GameObject& object = effect->gameObject();
    if (&object == &unit->gameObject() || object.destroyRequested()) return;
    if (object.template GetComponents<UnitFramework::IAbilityBase>().size() != 1) return;
    engine::Destroy(&object);
}

}  // namespace Tovarin
