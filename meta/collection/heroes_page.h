#pragma once

#include <map>

#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/collection/hero_card.h"

namespace Tovarin {

class HeroesManager;

// The heroes tab of the collection screen: one card per hero type, found heroes in one group and locked
// ones in the other, built when the roster comes alive; a hero found later moves to the found group.
class HeroesPage : public LifetimeManagement::LifetimeBehaviour,
                   public LifetimeManagement::ILifetimePerceiver<HeroesManager> {
  public:
    // ---- editor values ----
    engine::Ref<engine::GameObject> foundHeroesTarget;
    engine::Ref<engine::GameObject> notFoundHeroesTarget;
    engine::Template heroCardTemplate;  // carries a HeroCard
    engine::Ref<engine::GameObject> checkmark;

    // ---- state ----
    std::map<SquadInfoPtr, engine::Ref<HeroCard>> heroesCards;

    void OnInitialized(HeroesManager* roster) override;
    void OnDisposed(HeroesManager* roster) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void BuildCards(HeroesManager& roster);
    void OnHeroFound(const SquadInfoPtr& hero);

    engine::Connection foundConnection;
};

}  // namespace Tovarin
