/*
 * Follows one hero through a war for the HUD. The war's Started event picks the hero and TakeHero
 * listens to its health; from then on damage moves the bar, and UpdateButton turns the ready mark
 * on or off. DropHero is the single place that lets go of the hero and its health handler, whether
 * the war ends, another hero is taken, the hero is disposed or the button is destroyed.
 */
#include "battle/hud/hero_ability_button.h"

#include "battle/army/squad_info.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/i_hero_ability.h"
#include "battle/hud/i_hero_reload.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace Tovarin {

namespace {
// Goes sideways from the hero's ability to its reload interface, so the result is null without a
// hero, without a hero ability, or when that ability does not implement IHeroReload.
const IHeroReload* ReloadOf(Character* hero) {
    return hero ? dynamic_cast<const IHeroReload*>(hero->GetAbility<IHeroAbility>()) : nullptr;
}
}  // namespace

void HeroAbilityButton::InitializeUI() {
    AbilityButton::InitializeUI();
    // The base part runs on every call, but the war handlers may be added only once.
    if (isHeroButtonInitialized) return;
    isHeroButtonInitialized = true;
    if (WarManager* war = WarManager::Instance()) {
        war->Started.Add<&HeroAbilityButton::OnStarted>(this);
        war->Ended.Add<&HeroAbilityButton::OnEnded>(this);
        warManager = war;
    }
}

void HeroAbilityButton::OnDestroy() {
    DropHero();
    if (WarManager* war = warManager.get()) {
        war->Started.Remove<&HeroAbilityButton::OnStarted>(this);
        war->Ended.Remove<&HeroAbilityButton::OnEnded>(this);
    }
    AbilityButton::OnDestroy();
}

void HeroAbilityButton::OnStarted(WarManager* war) {
    Character* hero = nullptr;
    for (int i = 0; i < war->playerCharacters.Count() && !hero; ++i) {
        Character* character = war->playerCharacters[i];
        if (character->group == war->playersGroup && character->GetAbility<IHeroAbility>()) hero = character;
    }
    // With no match in the list, a hero already held in heroAbility is used.
    if (!hero) hero = heroAbility.get();
    if (!hero) {
        gameObject().SetActive(false);
        return;
    }
    TakeHero(hero);
}

void HeroAbilityButton::TakeHero(Character* hero) {
    // Must come before heroAbility and health are overwritten, since DropHero needs the old health
    // to remove the handler.
    if (heroAbility.get() != hero) DropHero();
    heroAbility = hero;
    // Health is still set when the same hero is taken again; skipping it then avoids a second
    // Damaged handler.
    if (!health) {
        health = hero->GetAbility<HealthAbility>();
        if (health) {
            healthObject = health;
            health->Damaged.Add<&HeroAbilityButton::OnDamaged>(this);
        }
    }
    if (engine::Image* image = heroImage.get())
        if (hero->squadInfo) image->sprite = hero->squadInfo->icon;
    gameObject().SetActive(true);
    ShowHealthParts(true);
    if (engine::Image* bar = healthBar.get()) bar->set_fillAmount(1);
}

void HeroAbilityButton::ShowHealthParts(bool shown) {
    if (engine::Image* bar = healthBar.get())
        if (engine::Transform* frame = bar->transform().parent()) frame->gameObject().SetActive(shown);
    if (engine::Image* fill = cooldownFill.get()) fill->gameObject().SetActive(shown);
}

void HeroAbilityButton::OnDamaged(HealthAbility* damaged, Damage damage) {
    (void)damage;
    // A StartHealth of 0 gives share 0 instead of a division by zero, and so ends in the disabled
    // look below.
    const float share = damaged->StartHealth() > 0 ? damaged->Health() / damaged->StartHealth() : 0;
    if (engine::Image* bar = healthBar.get()) bar->set_fillAmount(share);
    if (share != 0) return;
    Character* hero = heroAbility.get();
    if (engine::Image* image = heroImage.get())
        if (hero && hero->squadInfo) image->sprite = hero->squadInfo->disabledIcon;
    ShowHealthParts(false);
}

void HeroAbilityButton::DropHero() {
    // The raw pointer cannot tell that its object is gone; healthObject can, so both are checked
    // before the pointer is used.
    if (health && healthObject) health->Damaged.Remove<&HeroAbilityButton::OnDamaged>(this);
    health = nullptr;
    healthObject.reset();
    heroAbility.reset();
}

void HeroAbilityButton::OnEnded(WarManager* war) {
    (void)war;
    DropHero();
    // The war handlers stay, so the next Started can show the button again through TakeHero.
    gameObject().SetActive(false);
}

void HeroAbilityButton::UpdateButton() {
    AbilityButton::UpdateButton();
    // A pooled hero that was disposed is no longer this war's hero.
    if (Character* hero = heroAbility.get(); hero && !hero->IsLifetimeInitialized()) DropHero();
    engine::GameObject* mark = effect.get();
    if (!mark) return;
    const IHeroReload* reload = ReloadOf(heroAbility.get());
    const bool ready = reload && reload->IsReady();
    mark->SetActive(ready);
    // Scaled by frame time: a 0.02 s frame turns the mark by 50 * 0.02 = 1 degree.
    if (ready) mark->transform().Rotate(engine::Vector3(0, 0, kReadyMarkSpeed * engine::Time::deltaTime()));
}

}  // namespace Tovarin
