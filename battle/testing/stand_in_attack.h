#pragma once

#include <utility>
#include <vector>

#include "battle/combat/i_agressive_ability.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/object.h"
#include "frameworks/units/ability.h"

namespace Tovarin {

// An attack that only carries its sides and target: what the target search feeds, the army field arms and
// status effects hold off. It never strikes. Counts the targets it is given and its disposals.
class StandInAttack : public UnitFramework::Ability<Character>, public virtual IAgressiveAbility {
  public:
    const std::vector<CharactersGroupPtr>& AgressableGroups() const override { return sides; }
    void SetAgressableGroups(std::vector<CharactersGroupPtr> groups) override { sides = std::move(groups); }
    Character* AgroTarget() const override { return target.get(); }
    void SetAgroTarget(Character* value) override {
        target = value;
        ++targetSets;
    }
    bool NeedsTarget() const override { return needsTarget; }

    std::vector<CharactersGroupPtr> sides;
    bool needsTarget = false;  // whether the target search serves it
    engine::Ref<Character> target;
    int targetSets = 0;
    int disposals = 0;

  protected:
    void Dispose() override {
        Ability::Dispose();
        ++disposals;
    }
};

}  // namespace Tovarin
