#pragma once

#include <vector>

#include "battle/combat/damage.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

class HealthAbility;

// The bar over one hero: its health and its level (shown from 1), kept over the hero on the screen.
class HeroHealthBar : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                               TimeManagement::IUpdatable> {
  public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> levelText;

    // The hero's unit: the character that carries the hero ability.
    Character* Hero() const { return hero.get(); }
    void SetHero(Character* unit);

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Dispose() override;

  private:
    void OnDamaged(HealthAbility* health, Damage damage);
    void Unsubscribe();

    engine::Ref<Character> hero;
    HealthAbility* health = nullptr;
    engine::Ref<engine::Object> healthObject;
};

// Makes a bar for every hero that came before the war started (green for the player's side, red for
// the others) and takes them away when the war ends or their hero goes.
class HeroesHealthBarManager : public LifetimeManagement::LifetimeBehaviour,
                               public LifetimeManagement::ILifetimePerceiver<WarManager>,
                               public LifetimeManagement::ILifetimePerceiver<Character> {
  public:
    engine::Template healthBarTemplate;
    engine::Template healthBarRedTemplate;

    // Heroes initialized since the last war start or end, in order.
    std::vector<engine::Ref<Character>> heroes;
    // Bars of the current war (a destroyed one reads as null).
    std::vector<engine::Ref<HeroHealthBar>> bars;

    void OnInitialized(WarManager* war) override;
    void OnDisposed(WarManager* war) override;
    void OnInitialized(Character* character) override;
    void OnDisposed(Character* character) override;

    void OnWarStarted(WarManager* war);
    void OnWarEnded(WarManager* war);

  protected:
    void Dispose() override;

  private:
    engine::Ref<WarManager> warManager;
};

}  // namespace Tovarin
