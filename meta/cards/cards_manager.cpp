/*
 * Sells cards and opens boxes and products, turning them into troop squads or heroes that are
 * granted and shown to the player. A shop purchase checks its card, troop types and wallet,
 * charges the price, draws with RollSquadInfo, and then passes the squad to AddSquad. Random box
 * and product draws come from BoxCandidates and go through Grant, which splits heroes from troops.
 * boughtCardCount drives the price, the button and the meter gain, so Refresh has to follow a
 * change to it. Initialize builds the price and gain tables, so it must run before a purchase.
 */
#include "meta/cards/cards_manager.h"

#include <algorithm>
#include <cctype>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/save/save_manager.h"
#include "shell/save/saved_number.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

engine::SettingsStore& Settings() {
    return engine::SettingsStore::Current();
}

}  // namespace

CardsManager* CardsManager::Instance() {
    using Registry = engine::PlayerRegistry<CardsManager>;
    if (CardsManager* cached = Registry::Get()) return cached;
    CardsManager* found = engine::FindObjectOfType<CardsManager>();
    Registry::Set(found);
    return found;
}

void CardsManager::Initialize() {
    LifetimeBehaviour::Initialize();
    // Both tables are emptied first so that a repeated initialization does not append a second
    // ladder.
    cardPrices.clear();
    luckyReward.clear();
    for (int i = 0; i < kLadderLength; ++i) {
        // Prices rise by 300 a step, from 300 at position 0 to 15000 at position 49.
        cardPrices.push_back(300 * (i + 1));
        // The gain is a fifth of a point per step, rounded, with a floor of 1. Position 0 gives
        // 300 / 1500 = 0.2, which rounds to 0 and is lifted to 1; position 49 gives 15000 / 1500 =
        // 10.
        float gain = static_cast<float>(300 + 300 * i) / 1500.0f;
        luckyReward.push_back(std::max(1, engine::Mathf::RoundToInt(gain)));
    }

    // During the ladder the button buys at once instead of opening the card-shop page.
    if (engine::Button* button = cardShopButton.get()) {
        button->onClick.Add<&CardsManager::ClickCardShop>(this);
        if (UIPanelButton* panelButton = button->gameObject().GetComponent<UIPanelButton>()) {
            panelButton->lockAutoActivate = true;
            panelButton->Deactivate();
        }
    }

    Refresh();
    if (BagAbility* wallet = Wallet()) {
        wallet->SoftCoin.Changed.Add<&CardsManager::CheckPurchaseOpportunity>(this);
        // The wallet is remembered because Wallet() may answer with a different bag by the time
        // Dispose has to unsubscribe.
        subscribedWallet = wallet;
        // Run once by hand so the badge matches the current balance without waiting for a change.
        CheckPurchaseOpportunity(&wallet->SoftCoin);
    }

    // A full meter is paid out and emptied before it is stored, so a stored one is below full.
    luckyTimePercent = CheckSavedNumber(engine::SettingsStore::kFileName, kLuckyTimePercentKey,
                                        Settings().GetInt(kLuckyTimePercentKey, 0), 0, kLuckyFull - 1);
    UpdateLuckyView();

    // The same window also presents found troop types for the army registry.
    ArmyManager* army = ArmyManager::Instance();
    // A window already set on the army manager is kept. The cast leaves the field alone when the
    // card window does not also implement INewCardsWindow.
    if (army && !army->newCardsWindow)
        if (auto* found = dynamic_cast<INewCardsWindow*>(newCardsWindow.get())) army->newCardsWindow = found;
}

void CardsManager::Dispose() {
    if (BagAbility* wallet = subscribedWallet.get())
        wallet->SoftCoin.Changed.Remove<&CardsManager::CheckPurchaseOpportunity>(this);
    subscribedWallet = engine::Ref<BagAbility>();
    LifetimeBehaviour::Dispose();
}

// The bag of the battle's player comes first and the inventory's bag is the fallback, so the
// result can change as a battle comes and goes. Callers must expect null.
BagAbility* CardsManager::Wallet() const {
    if (BattleManager* battle = BattleManager::Instance())
        if (TeamCharacter* player = battle->player.get())
            if (BagAbility* bag = player->GetAbility<BagAbility>()) return bag;
    if (InventoryManager* inventory = InventoryManager::Instance()) return inventory->playerBag.get();
    return nullptr;
}

IHeroesManager* CardsManager::Heroes() const {
    if (IHeroesManager* heroes = heroesManager.get()) return heroes;
    return engine::FindObjectOfType<IHeroesManager>();
}

int CardsManager::ClampCardId(int idCard) const {
    // With no cards the upper bound would be -1, below the lower one, and std::clamp is undefined
    // for such a range.
    if (cards.empty()) return 0;
    return std::clamp(idCard, 0, static_cast<int>(cards.size()) - 1);
}

const Card* CardsManager::CardAt(int idCard) const {
    if (cards.empty()) return nullptr;
    // Ids outside the list land on the nearest end: with three cards, id 7 gives card 2 and id -1
    // gives card 0. The pointer refers into the vector, so it must not be kept across a change to
    // cards.
    return &cards[static_cast<size_t>(ClampCardId(idCard))];
}

int CardsManager::GetPrice(int idCard) const {
    // During the ladder the id plays no part, which is why callers can ask about card 0. With 2
    // cards bought the price is cardPrices[2], or 900; from 50 purchases on, the card's own price
    // applies.
    if (boughtCardCount >= 0 && boughtCardCount < static_cast<int>(cardPrices.size()))
        return cardPrices[static_cast<size_t>(boughtCardCount)];
    const Card* card = CardAt(idCard);
    return card ? card->price : 0;
}

bool CardsManager::CanBuy(int idCard) const {
    BagAbility* wallet = Wallet();
    return wallet && wallet->SoftCoin.Value() >= GetPrice(idCard);
}

void CardsManager::CheckPurchaseOpportunity(Currency*) {
    if (engine::GameObject* badge = notification.get()) badge->SetActive(CanBuy(0));
    Refresh();
}

void CardsManager::Refresh() {
    bool onLadder = boughtCardCount < static_cast<int>(cardPrices.size());
    if (onLadder) {
        if (engine::GameObject* info = priceInfo.get()) info->SetActive(true);
        if (engine::Text* text = priceText.get()) {
            text->set_text(std::to_string(GetPrice(0)));
            text->set_color(CanBuy(0) ? engine::Color::white : engine::Color::red);
        }
        // Returning here leaves the click listener added by Initialize in place, so the button
        // goes on buying directly.
        return;
    }
    if (engine::GameObject* info = priceInfo.get()) info->SetActive(false);
    engine::Button* button = cardShopButton.get();
    if (!button) return;
    // Refresh runs again on balance changes after the ladder, so the list is cleared first;
    // otherwise OnButtonClick would be added once per call. Clearing also drops ClickCardShop,
    // which ends direct buying from this button.
    button->onClick.Clear();
    if (UIPanelButton* panelButton = button->gameObject().GetComponent<UIPanelButton>()) {
        panelButton->lockAutoActivate = false;
        button->onClick.Add<&UIPanelButton::OnButtonClick>(panelButton);
    }
}

void CardsManager::ClickCardShop() {
    if (ICardsWindow* window = cardsWindow.get()) window->BuyCard();
}

// The conditions for a draw are checked before the charge, so a failed Spend is the one refusal
// left after them, and it restores the count. The later use of squadInfo->name() depends on those
// checks having ruled out an empty squad.
Squad CardsManager::BuyCard(int idCard) {
    const int ladderLength = static_cast<int>(cardPrices.size());
    // The ladder sets the price, but the draw still needs a card: without one nothing is charged.
    if (cards.empty()) {
        engine::Log::Error("BuyCard: there is no card to buy; nothing was charged");
        return {};
    }
    const int id = ClampCardId(idCard);
    ArmyManager* army = ArmyManager::Instance();
    if (!army || army->openSquads.empty()) {
        engine::Log::Error("BuyCard: no found troop type can be drawn; nothing was charged");
        return {};
    }
    BagAbility* wallet = Wallet();
    if (!wallet) {
        engine::Log::Error("BuyCard: the player has no wallet; nothing was charged");
        return {};
    }

    // The step and the charge go into one main-save write: Spend saves, and the save reads the count.
    const int price = GetPrice(id);
    // The price was read before this step, so the buyer pays for the old ladder position.
    ++boughtCardCount;
    const int walletBefore = wallet->SoftCoin.Value();
    if (!wallet->SoftCoin.Spend(price)) {
        --boughtCardCount;
        return {};
    }
    // A balance that did not move, as with a price of 0, gets an explicit save so that the raised
    // count is still stored.
    if (wallet->SoftCoin.Value() == walletBefore) wallet->Save(&wallet->SoftCoin);

    // The price used the old count, the gain uses the new one. The first purchase costs 300 and
    // adds luckyReward[1] = 1; the fiftieth costs 15000, moves the count to 50 and adds id * 5 +
    // 10, which is 20 for card 2.
    luckyTimePercent +=
        boughtCardCount < ladderLength ? luckyReward[static_cast<size_t>(boughtCardCount)] : id * 5 + 10;

    Squad squad = GetRandomSquadFromCard(id);
    SetContinueTarget(boughtCardCount < ladderLength ? kLadderPage : kCardShopPage);
    ShowCards({squad});
    AddSquad(squad);
    Refresh();
    Settings().SetInt("Squad_" + squad.squadInfo->name(), 1);

    // GetPrice now answers for the next purchase: after the first ladder card the window is given
    // 600. Past the ladder the id matters, and the shop window's selection supplies it.
    if (ICardsGrantWindow* window = newCardsWindow.get()) {
        ICardsWindow* shop = cardsWindow.get();
        window->ShowBuyAgain(std::to_string(GetPrice(shop ? shop->PreviousCard() : id)));
    }

    // Points above the limit are dropped: 97 plus 10 fills the meter once and leaves 0, not 7. The
    // reset has to come before SetInt to keep the stored value below kLuckyFull.
    if (luckyTimePercent >= kLuckyFull) {
        ++luckyTimeFills;
        FireTrigger(kLuckyTimeTrigger);
        luckyTimePercent = 0;
    }
    Settings().SetInt(kLuckyTimePercentKey, luckyTimePercent);
    UpdateLuckyView();
    return squad;
}

Squad CardsManager::GetRandomSquadFromCard(int idCard) {
    const Card* card = CardAt(idCard);
    ArmyManager* army = ArmyManager::Instance();
    if (!card || !army) return {};
    // The card contributes its chances and level, while the candidates are limited to
    // army->openSquads, the same list BuyCard checks before charging.
    SquadInfoPtr type = RollSquadInfo(card->rareChance, army->openSquads);
    if (!type) return {};
    return Squad(type, card->level);
}

SquadInfoPtr CardsManager::RollSquadInfo(const std::vector<int>& rareChance,
                                         const std::vector<SquadInfoPtr>& candidates) {
    if (candidates.empty()) return nullptr;
    engine::Random& random = engine::Random::Gameplay();
    int rolled = 0;
    const float v = random.value();
    // The chances are separate thresholds on one roll and the last one passed wins. With {70, 25,
    // 5} the limits are 0.30, 0.75 and 0.95, so 0.96 rolls index 2, 0.80 rolls 1, and 0.10 passes
    // none and stays at 0.
    for (size_t i = 0; i < rareChance.size(); ++i)
        if (v > 1.0f - static_cast<float>(rareChance[i]) / 100.0f) rolled = static_cast<int>(i);

    auto hasRare = [&](int rare) {
        return std::any_of(candidates.begin(), candidates.end(),
                           [rare](const SquadInfoPtr& type) { return type->rare == rare; });
    };
    int rare = -1;
    // The search goes downwards first: a roll of 2 over candidates of rarity 0 and 3 settles on 0,
    // although 3 is nearer.
    for (int r = rolled; r >= 0 && rare < 0; --r)
        if (hasRare(r)) rare = r;
    // Nothing at or below the roll: the nearest rarer one, so every non-empty candidate set draws.
    if (rare < 0) {
        for (const SquadInfoPtr& type : candidates)
            if (type->rare > rolled && (rare < 0 || type->rare < rare)) rare = type->rare;
    }

    // With rarities of 0 or more, one of the two searches has matched a candidate, so the pool
    // holds at least one type for the index below.
    std::vector<SquadInfoPtr> pool;
    for (const SquadInfoPtr& type : candidates)
        if (type->rare == rare) pool.push_back(type);
    return pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
}

void CardsManager::AddSquad(const Squad& squad) {
    if (squad.IsEmpty()) return;
    ArmyManager* army = ArmyManager::Instance();
    ArmyFieldAbility* field = army ? army->playerArmy.get() : nullptr;
    if (field) {
        for (const engine::Ref<ArmyCell>& ref : field->armyCells) {
            ArmyCell* cell = ref.get();
            // Cells are tried in list order; dead references and occupied cells are passed over.
            if (!cell || cell->currentSquad) continue;
            cell->Setup(squad, true);
            // The specific event goes out before the general one, and the return keeps the squad
            // from also entering the inventory.
            AddedToCell.Invoke(this, squad, cell);
            Added.Invoke(this, squad);
            return;
        }
    }

    InventoryManager* manager = InventoryManager::Instance();
    InventoryAbility* inventory = manager ? manager->playerInventory.get() : nullptr;
    // The army manager can supply the inventory when the inventory manager is missing or has none
    // set.
    if (!inventory && army) inventory = army->PlayerInventory();
    if (!inventory) {
        engine::Log::Error("AddSquad: the field is full and there is no inventory; " +
                           squad.squadInfo->name() + " was not granted");
        return;
    }
    inventory->squads.push_back(squad);
    // The save comes before the tile: the squad is kept even if making the tile fails.
    if (manager)
        manager->SaveInventory();
    else
        SaveManager::SaveInventory(*inventory);

    // The tile is optional: without a container, a prefab or a SquadInfoUI on the new object it
    // stays null, and AddedToInventory is still raised.
    SquadInfoUI* tile = nullptr;
    engine::Transform* container = manager ? manager->squadsContainer.get() : nullptr;
    if (manager && container && manager->squadInfo) {
        if (engine::GameObject* object = manager->squadInfo.Instantiate(container)) {
            tile = object->GetComponent<SquadInfoUI>();
            if (tile)
                tile->Setup(squad, container, false);
            else
                engine::Destroy(object);
        }
    }
    AddedToInventory.Invoke(this, squad, tile);
    Added.Invoke(this, squad);
}

std::vector<SquadInfoPtr> CardsManager::BoxCandidates(CardType cardType) const {
    ArmyManager* army = ArmyManager::Instance();
    if (!army) return {};
    // This is a copy because the filter below erases from it, and the army's own lists must stay
    // whole.
    std::vector<SquadInfoPtr> candidates = cardType == CardType::Hero ? army->heroInfos : army->squadInfos;
    IHeroesManager* heroes = Heroes();
    std::erase_if(candidates, [&](const SquadInfoPtr& type) {
        bool upgradeOnly =
            std::find(upgradeOnlyHeroes.begin(), upgradeOnlyHeroes.end(), type) != upgradeOnlyHeroes.end();
        if (!upgradeOnly) return false;
        // An upgrade-only type stays in only if it is already found, so drawing it cannot unlock
        // it. Without a roster the army manager answers by type name instead.
        bool found = heroes ? heroes->IsFound(type) : army->HeroIsFound(type->name());
        return !found;
    });
    return candidates;
}

std::vector<SquadInfoPtr> CardsManager::InRareRange(const std::vector<SquadInfoPtr>& candidates, int lo,
                                                    int hi) {
    std::vector<SquadInfoPtr> inRange;
    // Both ends count, so equal bounds select a single rarity, and lo above hi selects nothing.
    for (const SquadInfoPtr& type : candidates)
        if (type->rare >= lo && type->rare <= hi) inRange.push_back(type);
    return inRange;
}

bool CardsManager::CanGetSquadFromBox(CardType cardType) const {
    return !BoxCandidates(cardType).empty();
}

bool CardsManager::CanGetSquadFromBox(CardType cardType, const ShopProduct& product) const {
    // A fixed type needs no draw and passes at once. Otherwise 3 cards with 2 levels are refused,
    // while a count of 0 passes because nothing has to be drawn.
    if (product.squadInfo) return true;
    if (product.productCount > static_cast<int>(product.productLevels.size())) return false;
    return product.productCount <= 0 ||
           !InRareRange(BoxCandidates(cardType), product.rare, product.maxRare).empty();
}

void CardsManager::Grant(CardType cardType, const Squad& squad) {
    // Heroes reach the roster by type alone, so the squad's level plays no part on this path.
    if (cardType == CardType::Hero) {
        if (IHeroesManager* heroes = Heroes())
            heroes->AddOrUpgrade(squad.squadInfo);
        else
            engine::Log::Error("GetSquadFromBox: there is no heroes roster; " + squad.squadInfo->name() +
                               " was not granted");
        return;
    }
    AddSquad(squad);
}

std::vector<Squad> CardsManager::GetSquadFromBox(CardType cardType, int count, const std::vector<int>& levels,
                                                 const std::string& nextPage, bool callWindow) {
    SetContinueTarget(nextPage);
    const Card& card = cardType == CardType::Hero ? heroBoxCard : simpleBoxCard;
    std::vector<Squad> squads;

    // The flag defaults to 1, so a player with no stored key still gets the archer box.
    if (cardType == CardType::Troops && Settings().GetInt(kFirstTroopBoxKey, 1) == 1) {
        SquadInfoPtr archer;
        if (ArmyManager* army = ArmyManager::Instance())
            for (const SquadInfoPtr& type : army->squadInfos) {
                std::string name = type->name();
                // Names are compared in lower case and the first match wins. The unsigned char
                // parameter matters because std::tolower is undefined for most negative values.
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (name.find("archer") != std::string::npos) {
                    archer = type;
                    break;
                }
            }
        if (archer) {
            for (int i = 0; i < count; ++i) {
                // Cards past the end of levels use the box card's level: count 3 with levels {2}
                // gives 2, then card.level twice.
                int level =
                    static_cast<size_t>(i) < levels.size() ? levels[static_cast<size_t>(i)] : card.level;
                squads.emplace_back(archer, level);
                AddSquad(squads.back());
            }
            if (callWindow) {
                FireTrigger(kNewCardTrigger);
                ShowCards(squads);
                SetContinueTarget(nextPage);
            }
            // After the grants: a crash in between gives the archer again, never no archer.
            Settings().SetInt(kFirstTroopBoxKey, 0);
            return squads;
        }
        engine::Log::Warning("GetSquadFromBox: no troop type is an archer; the first box draws at random");
        // Cleared here too, so later boxes skip the archer search and go straight to the random
        // draw.
        Settings().SetInt(kFirstTroopBoxKey, 0);
    }

    std::vector<SquadInfoPtr> candidates = BoxCandidates(cardType);
    if (candidates.empty()) {
        engine::Log::Error("GetSquadFromBox: the box has no type to draw; nothing was granted");
        return squads;
    }
    // One rarity for the whole box, each squad an independent pick within it.
    SquadInfoPtr first = RollSquadInfo(card.rareChance, candidates);
    // The list holds at least the first pick, so the index below is valid. If that pick has rarity
    // 2, the rest of the box is drawn from rarity 2 as well, and types may repeat.
    std::vector<SquadInfoPtr> sameRare = InRareRange(candidates, first->rare, first->rare);
    engine::Random& random = engine::Random::Gameplay();
    for (int i = 0; i < count; ++i) {
        SquadInfoPtr type =
            i == 0 ? first
                   : sameRare[static_cast<size_t>(random.Range(0, static_cast<int>(sameRare.size())))];
        squads.emplace_back(type, card.level);
        Grant(cardType, squads.back());
    }
    FireTrigger(kNewCardTrigger);
    ShowCards(squads);
    return squads;
}

std::vector<Squad> CardsManager::GetSquadFromBox(CardType cardType, const ShopProduct& product,
                                                 const std::string& nextPage, bool callWindow) {
    (void)callWindow;
    SetContinueTarget(nextPage);
    std::vector<Squad> squads;
    if (product.squadInfo) {
        // A fixed type ignores cardType: product.type alone decides between AddSquad and the
        // heroes roster.
        squads.emplace_back(product.squadInfo, 0);
        if (product.type == ShopProduct::Type::TroopCard)
            AddSquad(squads.back());
        else
            Grant(CardType::Hero, squads.back());
    } else {
        std::vector<SquadInfoPtr> candidates =
            InRareRange(BoxCandidates(cardType), product.rare, product.maxRare);
        // A count of 0 is let through without candidates, since the loop then never indexes the
        // empty list.
        if (candidates.empty() && product.productCount > 0) {
            engine::Log::Error(
                "GetSquadFromBox: the product has no type in its rarity range; nothing was "
                "granted");
            return squads;
        }
        engine::Random& random = engine::Random::Gameplay();
        // Picks are uniform over the whole rarity range, without rareChance, so unlike a box one
        // product can mix rarities.
        for (int i = 0; i < product.productCount; ++i) {
            SquadInfoPtr type =
                candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
            int level = 0;
            if (static_cast<size_t>(i) < product.productLevels.size())
                level = product.productLevels[static_cast<size_t>(i)];
            else
                engine::Log::Warning("GetSquadFromBox: the product has no level for card " +
                                     std::to_string(i) + "; it is granted at level 0");
            squads.emplace_back(type, level);
            Grant(cardType, squads.back());
        }
    }
    FireTrigger(kNewCardTrigger);
    ShowCards(squads);
    return squads;
}

void CardsManager::SetContinueTarget(std::string_view page) {
    if (UIPanelButton* button = uIPanelButton.get()) button->openPanelName = std::string(page);
}

void CardsManager::FireTrigger(std::string_view trigger) {
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(trigger);
}

void CardsManager::ShowCards(const std::vector<Squad>& squads) {
    if (ICardsGrantWindow* window = newCardsWindow.get()) window->SetupGet(squads);
}

void CardsManager::UpdateLuckyView() {
    if (engine::Image* bar = luckyBar.get())
        bar->set_fillAmount(static_cast<float>(luckyTimePercent) / 100.0f);
    if (engine::Text* text = luckyText.get()) text->set_text(std::to_string(luckyTimePercent) + "/100");
}

void CardsManager::HideAndShowGameobject(engine::GameObject* target, bool hide, bool show, float delay) {
    if (!target) return;
    // The argument is the active state itself: hide = false, show = true and a delay of 2 make the
    // target vanish for two seconds.
    target->SetActive(hide);
    StartRoutine(ShowLater(engine::Ref<engine::GameObject>(target), show, delay));
}

// Parameters are taken by value because the coroutine outlives the call that started it. The Ref
// is read only after the wait, so a target destroyed meanwhile is skipped.
engine::Routine CardsManager::ShowLater(engine::Ref<engine::GameObject> target, bool show, float delay) {
    if (delay > 0.0f)
        co_await engine::WaitForSeconds{delay};
    else
        co_await engine::NextFrame{};
    if (engine::GameObject* object = target.get()) object->SetActive(show);
}

}  // namespace Tovarin
