/*
 * Ties the hero button to the ultimate of one hero: it follows heroes as they initialize and are
 * disposed, reports the remaining cooldown and casts when none is left.
 */
#include "battle/team/hero_use_ability.h"

#include <algorithm>

#include "engine/time/time.h"

namespace Tovarin {

float HeroUseAbility::NormalizedCooldown() const {
    const IHeroUltimate* hero = heroAbility.get();
    // Zero also means ready, so UseAbility tests for a missing hero separately.
    if (!hero) return 0;
    float cooldown = hero->Cooldown();
    float left = static_cast<float>(hero->CooldownEnd() - engine::Time::time());
    if (!(cooldown > 0)) return left > 0 ? 1.0f : 0.0f;
    // An end at 25, a time of 22.5 and a cooldown of 10 give 0.25.
    return std::clamp(left / cooldown, 0.0f, 1.0f);
}

void HeroUseAbility::UseAbility() {
    IHeroUltimate* hero = heroAbility.get();
    if (!hero || NormalizedCooldown() > 0) return;
    hero->UseHeroAbility();
    currentReloadTime = reloadTime;
}

void HeroUseAbility::OnInitialized(IHeroUltimate* initialized) {
    // With no hero of its own side (the arena), the enemy's hero must not answer the player's button.
    const Character* hero = initialized->Unit();
    const TeamCharacter* team = Unit();
    if (!hero || !team || !team->group || hero->group != team->group) return;
    heroAbility = initialized;
    reloadTime = initialized->Cooldown();
}

void HeroUseAbility::OnDisposed(IHeroUltimate* disposed) {
    // Another hero's disposal leaves the held one in place.
    if (heroAbility.get() == disposed) heroAbility = UnitFramework::InterfaceRef<IHeroUltimate>();
}

}  // namespace Tovarin
