#pragma once

#include <vector>

#include "battle/combat/damage.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "frameworks/units/ability.h"

namespace Tovarin {

class HealthAbility;

// Replaces the visible death of a unit with an effect: when the unit is killed, the first setup for its
// side (or for any side) puts its effect where the unit stands, and the model (the object carrying the
// unit's AnimatorAbility) is hidden so the death animation is not seen. The model is shown again when
// the unit goes back to the pool, so its next life is visible.
class DeathWithEffect : public UnitFramework::Ability<Character> {
  public:
    struct EffectSetup {
        CharactersGroupPtr group;  // none: any side
        engine::Template effect;
    };

    // The effect object is destroyed this long after it appears.
    static constexpr float kEffectLifetime = 10;

    std::vector<EffectSetup> effectSetups;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    void OnKilled(HealthAbility* health, Tovarin::Damage hit);

    engine::Ref<HealthAbility> subscribedHealth;
    engine::Ref<engine::GameObject> hiddenModel;
};

}  // namespace Tovarin
