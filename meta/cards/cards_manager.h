#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/cards/card.h"
#include "meta/cards/card_type.h"
#include "meta/cards/i_cards_grant_window.h"
#include "meta/cards/i_cards_window.h"
#include "meta/cards/i_heroes_manager.h"
#include "meta/cards/shop_product.h"
#include "shell/save/save_sources.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin {

class ArmyCell;
class BagAbility;
class Currency;
class SquadInfoUI;

// Turns cards into squads and heroes: the card shop's price ladder and lucky meter, loot boxes and shop
// products. A troop squad goes to the first empty cell of the player's field, else into the inventory; a
// hero goes to the heroes roster. The ladder position is kept in the main save (the wallet loads it and
// the save reads it back through ICardCounter).
//
// A grant that cannot draw anything is refused before any coin is taken: callers of boxes and products
// ask CanGetSquadFromBox before they use the box or take the price.
class CardsManager : public LifetimeManagement::LifetimeBehaviour, public ICardCounter {
  public:
    static constexpr int kLadderLength = 50;
    static constexpr int kLuckyFull = 100;
    static constexpr const char* kLuckyTimePercentKey = "luckyTimePercent";
    static constexpr const char* kFirstTroopBoxKey = "FirstTroopBox";
    static constexpr const char* kLuckyTimeTrigger = "LuckyTimeWindow";
    static constexpr const char* kNewCardTrigger = "GameTroopsNewCard";
    static constexpr const char* kLadderPage = "BattleSettingsPage";
    static constexpr const char* kCardShopPage = "GameTroopCardPage";

    // The manager in the loaded scenes, found by type and kept for the current game; looked up again once
    // the kept one is gone. Null while there is none.
    static CardsManager* Instance();

    // Raised after AddedToCell or AddedToInventory, for every granted troop squad.
    engine::Event<CardsManager*, const Squad&> Added;
    engine::Event<CardsManager*, const Squad&, ArmyCell*> AddedToCell;
    // With the new inventory tile (null when no tile could be made).
    engine::Event<CardsManager*, const Squad&, SquadInfoUI*> AddedToInventory;

    // ---- editor values ----
    // The card-shop card kinds, by card id.
    std::vector<Card> cards;
    Card simpleBoxCard;
    Card heroBoxCard;
    // The shared window that shows granted cards.
    UnitFramework::InterfaceRef<ICardsGrantWindow> newCardsWindow;
    // The continue button of that window; every grant sets its target page.
    engine::Ref<UIPanelButton> uIPanelButton;
    // The card-shop button of the home screen; its UIPanelButton opens the card-shop page once the
    // ladder is used up.
    engine::Ref<engine::Button> cardShopButton;
    UnitFramework::InterfaceRef<ICardsWindow> cardsWindow;
    engine::Ref<engine::GameObject> priceInfo;
    engine::Ref<engine::Text> priceText;
    // Shown while the next ladder card is affordable.
    engine::Ref<engine::GameObject> notification;
    std::vector<engine::Color> rareColors;
    // Heroes that boxes and products may only upgrade, never find.
    std::vector<SquadInfoPtr> upgradeOnlyHeroes;
    // The heroes roster; the one in the scene when not set.
    UnitFramework::InterfaceRef<IHeroesManager> heroesManager;
    engine::Ref<engine::Image> luckyBar;
    engine::Ref<engine::Text> luckyText;

    // ---- state ----
    // Card-shop purchases so far.
    int boughtCardCount = 0;
    // The lucky meter, 0 to 99 between purchases.
    int luckyTimePercent = 0;
    // How often the meter filled in this game; lucky time deals once per fill.
    int luckyTimeFills = 0;
    // The price ladder and the meter gain per ladder position, built at initialization.
    std::vector<int> cardPrices;
    std::vector<int> luckyReward;

    int BoughtCardCount() const override { return boughtCardCount; }

    // The ladder entry at boughtCardCount while the ladder lasts, else the price of the card (id clamped).
    int GetPrice(int idCard) const;
    // The player's soft coins cover GetPrice.
    bool CanBuy(int idCard) const;
    // Badge shown exactly when card 0 can be bought, then Refresh. The argument is not read.
    void CheckPurchaseOpportunity(Currency* currency);
    // The card-shop button: price and colour during the ladder, the card-shop page after it.
    void Refresh();

    // One card-shop purchase; what a "buy card" button does. Charges first: when the wallet cannot pay,
    // or nothing can be drawn, nothing changes and the result is an empty squad. Otherwise the count,
    // the coins (one main-save write), the meter and the granted squad.
    Squad BuyCard(int idCard);
    // A new squad from the card's rarity chances among the found troop types, at the card's level; not
    // granted. Empty when there is no found type.
    Squad GetRandomSquadFromCard(int idCard);
    // Grants one troop squad: the first empty cell of the player's field (saved), else the inventory
    // (saved) with a new tile.
    void AddSquad(const Squad& squad);

    // Opens a box: `count` squads or hero cards of the box's card, at levels[i] when levels are given.
    // Returns what was granted.
    std::vector<Squad> GetSquadFromBox(CardType cardType, int count, const std::vector<int>& levels,
                                       const std::string& nextPage, bool callWindow);
    // Grants the squads or heroes of one shop product.
    std::vector<Squad> GetSquadFromBox(CardType cardType, const ShopProduct& product,
                                       const std::string& nextPage, bool callWindow);
    // Whether a box of this kind can draw (some candidate type exists). Ask before using the box up.
    bool CanGetSquadFromBox(CardType cardType) const;
    // Whether the product can be granted in full: a candidate in its rarity range and one level per card.
    // Ask before taking its price.
    bool CanGetSquadFromBox(CardType cardType, const ShopProduct& product) const;

    // The target's active state becomes `hide` at once and `show` after `delay` seconds of game time (the
    // next frame for 0).
    void HideAndShowGameobject(engine::GameObject* target, bool hide, bool show, float delay);

    // The rarity roll over candidates: the last index whose chance passes, falling back to the nearest
    // lower rarity that has a candidate (then to the nearest higher one), then a uniform pick. Null when
    // there are no candidates. Draws from the gameplay random stream.
    static SquadInfoPtr RollSquadInfo(const std::vector<int>& rareChance,
                                      const std::vector<SquadInfoPtr>& candidates);

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    BagAbility* Wallet() const;
    IHeroesManager* Heroes() const;
    const Card* CardAt(int idCard) const;
    int ClampCardId(int idCard) const;
    // Troop types, or hero types without the upgrade-only ones that are not found yet.
    std::vector<SquadInfoPtr> BoxCandidates(CardType cardType) const;
    static std::vector<SquadInfoPtr> InRareRange(const std::vector<SquadInfoPtr>& candidates, int lo, int hi);
    void Grant(CardType cardType, const Squad& squad);
    void SetContinueTarget(std::string_view page);
    void FireTrigger(std::string_view trigger);
    void ShowCards(const std::vector<Squad>& squads);
    void UpdateLuckyView();
    void ClickCardShop();
    engine::Routine ShowLater(engine::Ref<engine::GameObject> target, bool show, float delay);

    engine::Ref<BagAbility> subscribedWallet;
};

}  // namespace Tovarin
