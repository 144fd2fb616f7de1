#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/collection/troop_card.h"

namespace Tovarin {

// The troops tab of the collection screen: one card per troop type, found types in one group and the
// others in the other, rebuilt every time the tab is shown. Leaving the tab brings the collection
// screen back to the heroes tab.
class TroopsPage : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kHeroesTabState = "HeroesTab";

    // ---- editor values ----
    engine::Ref<engine::GameObject> foundTroopTarget;
    engine::Ref<engine::GameObject> notFoundTroopTarget;
    engine::Template troopCardTemplate;  // carries a TroopCard
    engine::Ref<engine::GameObject> checkmark;

    // ---- state ----
    std::vector<engine::Ref<TroopCard>> troopsCards;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void BuildCards();
    void OrderCards();
};

}  // namespace Tovarin
