/*
 * Collects heroes as they are initialized and turns them into on-screen bars when the war starts.
 * The manager picks a template by side, makes the bar under its own transform and hands it the
 * unit with SetHero; after that the bar works alone, taking its fill from Damaged and its place
 * from OnUpdate. Both classes hold event handlers on objects they do not own, so each removes them
 * in Dispose before the base class goes on.
 */
#include "battle/hud/hero_health_bars.h"

#include <algorithm>
#include <string>

#include "battle/combat/health_ability.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/i_hero_ability.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

// Can be called again for another unit: the old handler goes first, while health still points at
// the old ability. A null unit leaves a full bar with no level text.
void HeroHealthBar::SetHero(Character* unit) {
    Unsubscribe();
    hero = unit;
    health = unit ? unit->GetAbility<HealthAbility>() : nullptr;
    if (health) {
        healthObject = health;
        health->Damaged.Add<&HeroHealthBar::OnDamaged>(this);
    }
    if (engine::Image* fill = bar.get()) fill->set_fillAmount(1);
    // Level() counts from 0, so level 0 is shown as "1".
    if (engine::Text* text = levelText.get())
        text->set_text(unit ? std::to_string(static_cast<long long>(unit->Level()) + 1) : "");
}

void HeroHealthBar::OnDamaged(HealthAbility* damaged, Damage damage) {
    (void)damage;
    if (engine::Image* fill = bar.get())
        fill->set_fillAmount(damaged->StartHealth() > 0 ? damaged->Health() / damaged->StartHealth() : 0);
}

void HeroHealthBar::Unsubscribe() {
    // healthObject reads as null once the ability is destroyed, which keeps the raw pointer from
    // being used after that.
    if (health && healthObject) health->Damaged.Remove<&HeroHealthBar::OnDamaged>(this);
    health = nullptr;
    healthObject.reset();
}

void HeroHealthBar::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void HeroHealthBar::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void HeroHealthBar::Dispose() {
    Unsubscribe();
    LifetimeBehaviour::Dispose();
}

void HeroHealthBar::OnUpdate() {
    const Character* unit = hero.get();
    const engine::Camera* camera = GameStateController::DefaultCamera();
    // Without a hero or a camera the bar stays where it was last put.
    if (!unit || !camera) return;
    transform().set_position(camera->WorldToScreenPoint(unit->Position()));
}

void HeroesHealthBarManager::OnInitialized(WarManager* war) {
    warManager = war;
    war->Started.Add<&HeroesHealthBarManager::OnWarStarted>(this);
    war->Ended.Add<&HeroesHealthBarManager::OnWarEnded>(this);
    // Started may already have been raised for a running war, so its work is done here directly.
    if (war->IsWarRunning()) OnWarStarted(war);
}

void HeroesHealthBarManager::OnDisposed(WarManager* war) {
    war->Started.Remove<&HeroesHealthBarManager::OnWarStarted>(this);
    war->Ended.Remove<&HeroesHealthBarManager::OnWarEnded>(this);
    // Another war manager may have been taken since; that one must stay held.
    if (warManager.get() == war) warManager.reset();
}

void HeroesHealthBarManager::Dispose() {
    if (WarManager* war = warManager.get()) {
        war->Started.Remove<&HeroesHealthBarManager::OnWarStarted>(this);
        war->Ended.Remove<&HeroesHealthBarManager::OnWarEnded>(this);
    }
    warManager.reset();
    LifetimeBehaviour::Dispose();
}

void HeroesHealthBarManager::OnInitialized(Character* character) {
    if (character->GetAbility<IHeroAbility>()) heroes.emplace_back(character);
}

void HeroesHealthBarManager::OnDisposed(Character* character) {
    // The destroyed bar's entry stays in the list and reads as null, hence the null checks in both
    // loops over bars.
    for (const engine::Ref<HeroHealthBar>& bar : bars)
        if (bar && bar->Hero() == character) engine::Destroy(&bar->gameObject());
    std::erase_if(heroes,
                  [character](const engine::Ref<Character>& hero) { return hero.get() == character; });
}

void HeroesHealthBarManager::OnWarStarted(WarManager* war) {
    for (const engine::Ref<Character>& hero : heroes) {
        Character* unit = hero.get();
        if (!unit) continue;
        // Without the first check, a null playersGroup would match a unit that has no group; as it
        // is, such a war gives every hero the red template.
        const bool ours = war->playersGroup && unit->group == war->playersGroup;
        engine::GameObject* object =
            (ours ? healthBarTemplate : healthBarRedTemplate).Instantiate(&transform());
        auto* bar = object ? object->GetComponent<HeroHealthBar>() : nullptr;
        if (!bar) continue;
        bar->SetHero(unit);
        bars.emplace_back(bar);
    }
    // These heroes have had their turn; kept, they would get a second bar at the next start.
    heroes.clear();
}

void HeroesHealthBarManager::OnWarEnded(WarManager* war) {
    (void)war;
    for (const engine::Ref<HeroHealthBar>& bar : bars)
        if (bar && bar->gameObject().activeSelf()) engine::Destroy(&bar->gameObject());
    bars.clear();
    heroes.clear();
}

}  // namespace Tovarin
