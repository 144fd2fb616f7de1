#pragma once

#include "battle/effects/stun_effect_ability.h"

namespace Tovarin {

// The stun of one ultimate, under a type of its own: it can run beside an ordinary stun, each with its
// own deactivators, sharing the first one's tint.
class MedusaStunEffectAbility : public StunEffectAbility {};

}  // namespace Tovarin
