#pragma once

#include <vector>

#include "battle/army/squad.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/editor/squad_card_ui_info.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin {

// Lucky time, opened when the lucky meter fills: three random troop cards, the first pick free and the
// others for gems by rarity. One deal per meter fill: opening the window again without a new fill (back
// from the gem screen) shows the same deal as it was left.
class LuckyTimeWindow : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr int kDealtCount = 3;
    static constexpr int kGemsPerRare = 200;
    static constexpr const char* kTitleKey = "LuckyTime_Title";
    static constexpr const char* kContinueKey = "Back_Button_Name";
    static constexpr const char* kContinueTarget = "Back";
    // The child of a dealt card that shows its gem price (a text below it).
    static constexpr const char* kPriceObjectName = "Price";

    // ---- editor values ----
    engine::Ref<engine::Text> title;
    // The continue button.
    engine::Ref<UIPanelButton> uIPanelButton;
    engine::Ref<engine::Text> applyText;
    // The lowest rarity dealt.
    int minRare = 0;
    // A dealt card: a SquadCardUIInfo with a button, and a "Price" child.
    engine::Template squadCardUIInfoTemplate;
    engine::Ref<engine::Transform> container;

    // ---- state: the deal ----
    std::vector<engine::Ref<SquadCardUIInfo>> squadCardUIInfos;
    std::vector<Squad> boxSquads;

    // The free pick of dealt card `id`.
    void SelectCard(int id);
    // The paid pick of dealt card `id`: rarity x 200 gems, or the gem quick-buy screen when short.
    void BuyCard(int id);
    static int GemPrice(const Squad& squad);

  protected:
    void OnEnable() override;

  private:
    void Deal();
    void ClearDeal();
    void Grant(size_t id);
    void SetClicks(bool paid);
    bool AnyCardVisible() const;

    // The meter fill the current deal belongs to; -1 before the first deal.
    int dealtFill = -1;
};

}  // namespace Tovarin
