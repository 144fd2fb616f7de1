/*
 * Makes the status effects known to the unit framework, each with the bases it can be looked up
 * by.
 */
#include "battle/effects/register_battle_effects_types.h"

#include "battle/combat/register_battle_combat_types.h"
#include "battle/effects/color_effect_ability.h"
#include "battle/effects/medusa_stun_effect_ability.h"
#include "battle/effects/sheep_effect_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleEffectsTypes() {
    using namespace UnitFramework;
    // Combat goes first, since the effects work with its health and attack abilities.
    RegisterBattleCombatTypes();
    RegisterAbilityType<ColorEffectAbility>();
    RegisterAbilityType<StunEffectAbility, Ability<Character>, IPassiveAbility>();
    // Names just its direct base, whose own bases are listed one line above.
    RegisterAbilityType<MedusaStunEffectAbility, StunEffectAbility>();
    RegisterAbilityType<SheepEffectAbility, Ability<Character>, IPassiveAbility>();
}

}  // namespace Tovarin
