#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/i_new_cards_window.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_receive_coins_view.h"
#include "meta/battlefield/reward.h"
#include "meta/cards/i_cards_grant_window.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin {

class SquadCardUIInfo;
struct BundleInfo;

// The window that shows what was just gained: granted squad and hero cards, a newly found troop type,
// and coin or gem rewards. Cards pile up between openings (one card alone, two or more in the grid);
// closing the window clears it and flies the coin and gem rewards to the top bar.
class NewCardsWindow : public LifetimeManagement::LifetimeBehaviour,
                       public ICardsGrantWindow,
                       public INewCardsWindow {
  public:
    static constexpr const char* kGotTitleKey = "CardWindow_YouHaveGot_Title_Name";
    static constexpr const char* kClaimKey = "Card_Claim_Button_Name";
    static constexpr const char* kFoundTitleKey = "CardWindow_YouHaveFound_Title_Name";
    static constexpr const char* kOkKey = "OK_Button_Name";

    // ---- editor values ----
    engine::Ref<engine::Text> cardTitle;
    // The continue button; its trigger is the page opened on continue.
    engine::Ref<UIPanelButton> uIPanelButton;
    engine::Ref<engine::Text> applyText;
    // One card: a SquadCardUIInfo.
    engine::Template squadCardUIInfoTemplate;
    engine::Ref<engine::GameObject> squadCardInfoContainer;
    engine::Ref<engine::GridLayoutGroup> squadsCardInfosContainer;
    engine::Ref<engine::GameObject> rewardObject;
    // One reward tile: an image with a child text.
    engine::Template rewardTemplate;
    engine::Ref<engine::GameObject> noAdsObject;
    engine::Ref<engine::Transform> rewardsContainer;
    engine::Ref<engine::Image> shine;
    engine::Ref<engine::Button> buyAgainButton;
    engine::Ref<engine::Text> priceAgain;
    // Set by the scene: the top bar's coin flight.
    UnitFramework::InterfaceRef<IReceiveCoinsView> receiveCoinsView;

    // ---- state ----
    std::vector<engine::Ref<SquadCardUIInfo>> squadCardUIInfos;
    std::vector<engine::Ref<engine::GameObject>> rewardObjects;
    // An entry may be empty (the no-ads placeholder).
    RewardList rewards;
    // Cards shown since the window was last closed.
    int squadsCount = 0;
    std::function<void()> claimCallback;

    // ---- ICardsGrantWindow ----
    // Adds one card per squad; the reward tiles already on show stay.
    void SetupGet(const std::vector<Squad>& squads) override;
    void ShowBuyAgain(const std::string& priceText) override;

    // ---- INewCardsWindow ----
    void SetupFound(const SquadInfoPtr& squadInfo) override;
    void SetTargetPage(std::string_view pageName) override;

    // Shows the coin, gem, double-coin and no-ads rewards of a bought bundle beside the cards it already
    // put in; amounts show doubled while the bundle's "_bonus" setting is 1.
    void SetupRewards(const BundleInfo& bundleInfo, const std::string& nextPage);
    // Shows a list of rewards and squads; `callback` runs on continue.
    void SetupRewards(const RewardList& list, const std::vector<Squad>& squads, const std::string& nextPage,
                      std::function<void()> callback);

    // What the continue button does besides its page switch.
    void OnClaim();
    void BuyAgain();

    // The grid's cell size for this many cards.
    static engine::Vector2 GridCellSize(int cardCount);
    // The tile scale for this many rewards (empty entries count).
    static float RewardTileScale(size_t rewardCount);

  protected:
    void Construct() override;
    void OnDisable() override;

  private:
    engine::Transform* CardsParent(bool resizeGrid);
    void AddCard(engine::Transform* parent, const Squad& squad);
    void TintShine(int rare);
    void ClearRewardTiles();
    void ShowRewardTiles(bool counterScaleText);
    void SetTexts(const char* titleKey, const char* captionKey);
    // What closing does: the coin flights, then an empty window.
    void Clean();
};

}  // namespace Tovarin
