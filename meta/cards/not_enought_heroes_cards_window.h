#pragma once

#include <string>

#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/wallet/currency_type.h"

namespace Tovarin {

class UIPanel;

// A popup for a lack of hero cards that leads to the shop. Not shown during a battle.
class NotEnoughtHeroesCardsWindow : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kShopTrigger = "ShopPage";

    // ---- editor values ----
    // Texts and their table keys; each key may use the parameter "currencyName".
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> buybuttonText;
    std::string titleKey;
    std::string descriptionKey;
    std::string buybuttonKey;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> closeButton;
    SquadInfoPtr targetHero;
    engine::Ref<UIPanel> panel;

    // ---- state: the last request ----
    int currencyValue = 0;
    bool delay = false;

    void Open(CurrencyType currencyType, int notEnoughtCount, bool haveDelay);
    void Close();

  protected:
    void Construct() override;
};

}  // namespace Tovarin
