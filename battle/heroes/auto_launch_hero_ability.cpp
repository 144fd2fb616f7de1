/*
 * Fires the unit's hero ability once its cooldown has run out. Construct subscribes to that
 * ability's events, Initialize takes over its current state, and the events then add or remove a
 * deactivator to match.
 */
#include "battle/heroes/auto_launch_hero_ability.h"

namespace Tovarin {

AutoLaunchHeroAbility::~AutoLaunchHeroAbility() {
    if (HeroAbility* hero = heroAbility.get()) {
        hero->Activated().Remove<&AutoLaunchHeroAbility::OnHeroActivated>(this);
        hero->Deactivated().Remove<&AutoLaunchHeroAbility::OnHeroDeactivated>(this);
    }
}

void AutoLaunchHeroAbility::Construct() {
    Ability::Construct();
    heroAbility = Unit() ? Unit()->GetAbility<HeroAbility>() : nullptr;
    if (HeroAbility* hero = heroAbility.get()) {
        hero->Activated().Add<&AutoLaunchHeroAbility::OnHeroActivated>(this);
        hero->Deactivated().Add<&AutoLaunchHeroAbility::OnHeroDeactivated>(this);
    }
}

// Deactivators are dropped at every disposal, so a pooled unit takes up the hero's state again here.
void AutoLaunchHeroAbility::Initialize() {
    Ability::Initialize();
    HeroAbility* hero = heroAbility.get();
    // The object serves as its own deactivator key, the same one OnHeroActivated removes. Without
    // a hero ability nothing removes it, so the launcher stays inactive.
    if (!hero || !hero->IsActive()) AddDeactivator(this);
}

void AutoLaunchHeroAbility::OnHeroActivated(UnitFramework::IAbilityBase*) {
    RemoveDeactivator(this);
}

void AutoLaunchHeroAbility::OnHeroDeactivated(UnitFramework::IAbilityBase*) {
    AddDeactivator(this);
}

void AutoLaunchHeroAbility::PassiveAct() {
    HeroAbility* hero = heroAbility.get();
    if (hero && hero->NormalizedCooldown() <= 0) hero->UseHeroAbility();
}

}  // namespace Tovarin
