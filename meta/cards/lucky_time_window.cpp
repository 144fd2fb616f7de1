/*
 * Deals up to three troop cards per fill of the lucky meter and hands them out. Opening compares
 * the fill counter with the one last dealt and, when it differs, draws new squads and builds their
 * cards. The cards start with free-pick handlers; SelectCard grants one, reveals the gem prices
 * and rewires the clicks, so later picks go through BuyCard and the wallet. A pick's id indexes
 * both the card list and the squad list, and an inactive card object marks a card already taken.
 */
#include "meta/cards/lucky_time_window.h"

#include <algorithm>
#include <string>

#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/localization/localization.h"
#include "engine/math/random.h"
#include "engine/ui/button.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"

namespace Tovarin {

namespace {

// Null when the card has no child of that name; the callers then leave the price alone.
engine::GameObject* PriceObject(SquadCardUIInfo& card) {
    engine::Transform* child = card.transform().Find(LuckyTimeWindow::kPriceObjectName);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

// Rarity 2 costs 2 * 200 = 400 gems; a squad without type info, like one of rarity 0, costs 0.
int LuckyTimeWindow::GemPrice(const Squad& squad) {
    return squad.squadInfo ? squad.squadInfo->rare * kGemsPerRare : 0;
}

void LuckyTimeWindow::OnEnable() {
    CardsManager* cards = CardsManager::Instance();
    // Without a CardsManager the fill counts as 0. That still differs from the initial -1, so the
    // first opening deals in either case.
    const int fill = cards ? cards->luckyTimeFills : 0;
    // Back from the gem screen: the deal of this fill stands as it was left.
    if (fill == dealtFill) return;
    // Recorded before dealing, so a deal that came out empty is not tried again until the next
    // fill.
    dealtFill = fill;
    Deal();
}

// Both lists are emptied together because a pick's id is used to index each of them. Entries whose
// card is already gone are skipped.
void LuckyTimeWindow::ClearDeal() {
    for (const engine::Ref<SquadCardUIInfo>& card : squadCardUIInfos)
        if (SquadCardUIInfo* view = card.get()) engine::Destroy(&view->gameObject());
    squadCardUIInfos.clear();
    boxSquads.clear();
}

// Builds a deal in order: drop the old one, collect the types that are rare enough, draw the
// squads, create a card for each, then attach the free-pick handlers. The handlers come last
// because SetClicks walks the finished card list.
void LuckyTimeWindow::Deal() {
    ClearDeal();
    std::vector<SquadInfoPtr> candidates;
    if (ArmyManager* army = ArmyManager::Instance())
        for (const SquadInfoPtr& type : army->squadInfos)
            if (type && type->rare >= minRare) candidates.push_back(type);
    if (candidates.empty())
        engine::Log::Warning("LuckyTimeWindow: no troop type of rarity " + std::to_string(minRare) +
                             " or more; nothing is dealt");
    engine::Random& random = engine::Random::Gameplay();
    // A drawn type stays among the candidates, so the same type can come up twice, and a single
    // candidate still fills all three places. With no candidates the loop does not run.
    for (int i = 0; i < kDealtCount && !candidates.empty(); ++i)
        boxSquads.emplace_back(
            candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))], 0);

    if (UIPanelButton* button = uIPanelButton.get()) {
        button->openPanelName = kContinueTarget;
        // Nothing dealt: nothing to pick, so the way out shows at once.
        button->gameObject().SetActive(boxSquads.empty());
    }
    for (const Squad& squad : boxSquads) {
        engine::GameObject* object =
            squadCardUIInfoTemplate ? squadCardUIInfoTemplate.Instantiate(container.get()) : nullptr;
        SquadCardUIInfo* card = object ? object->GetComponent<SquadCardUIInfo>() : nullptr;
        if (!card) {
            engine::Log::Error("LuckyTimeWindow: the card template has no SquadCardUIInfo");
            continue;
        }
        card->Setup(squad);
        if (engine::Image* frame = card->rareFrame.get()) {
            RareInfoManager* rares = RareInfoManager::Instance();
            // The type is read without a null test because only non-null types became candidates.
            const int rare = squad.squadInfo->rare;
            // A rarity outside the table leaves the frame in the colour the template gave it.
            if (rares && rare >= 0 && static_cast<size_t>(rare) < rares->rares.size())
                frame->set_color(rares->GetRare(rare).color);
        }
        // Prices stay hidden during the free pick; SelectCard turns them on.
        if (engine::GameObject* priceObject = PriceObject(*card)) priceObject->SetActive(false);
        squadCardUIInfos.emplace_back(card);
    }
    SetClicks(false);
    const engine::Localization& texts = engine::Localization::Instance();
    if (engine::Text* text = title.get()) text->set_text(texts.GetText(kTitleKey));
    if (engine::Text* text = applyText.get()) text->set_text(texts.GetText(kContinueKey));
}

// Gives each card one click handler for the current phase: the free pick while `paid` is false,
// the purchase once it is true.
void LuckyTimeWindow::SetClicks(bool paid) {
    engine::Ref<LuckyTimeWindow> self(this);
    for (size_t i = 0; i < squadCardUIInfos.size(); ++i) {
        SquadCardUIInfo* card = squadCardUIInfos[i].get();
        engine::Button* button = card ? card->gameObject().GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // Without this, the handler of the free phase would stay beside the paid one, and a single
        // click would both grant the card free and try to sell it.
        button->onClick.Clear();
        // Copied into the handler by value, so each card keeps its own index after the loop moves
        // on.
        const int id = static_cast<int>(i);
        button->onClick.Add([self, id, paid] {
            if (LuckyTimeWindow* window = self.get()) paid ? window->BuyCard(id) : window->SelectCard(id);
        });
    }
}

// Shared end of the free and the paid pick. It does no bounds check and takes no payment, so both
// callers validate the id first and BuyCard also spends the gems.
void LuckyTimeWindow::Grant(size_t id) {
    const Squad& squad = boxSquads[id];
    if (CardsManager* cards = CardsManager::Instance()) cards->AddSquad(squad);
    if (SquadCardUIInfo* card = squadCardUIInfos[id].get()) card->gameObject().SetActive(false);
    ArmyManager* army = ArmyManager::Instance();
    if (!army) return;
    // The squad was added above in any case; only the unlocking of its type is skipped here. If
    // two dealt cards share a type, the second still adds its squad but does not list the type
    // again or save the army.
    if (std::find(army->openSquads.begin(), army->openSquads.end(), squad.squadInfo) !=
        army->openSquads.end())
        return;
    army->openSquads.push_back(squad.squadInfo);
    if (ArmyFieldAbility* field = army->playerArmy.get()) field->SaveChanges();
}

void LuckyTimeWindow::SelectCard(int id) {
    // An id out of range or a card that no longer exists grants nothing and leaves the free pick
    // open.
    if (id < 0 || static_cast<size_t>(id) >= squadCardUIInfos.size() || !squadCardUIInfos[id]) return;
    Grant(static_cast<size_t>(id));
    for (size_t i = 0; i < squadCardUIInfos.size(); ++i) {
        SquadCardUIInfo* card = squadCardUIInfos[i].get();
        if (!card) continue;
        if (engine::GameObject* priceObject = PriceObject(*card)) {
            priceObject->SetActive(true);
            if (auto* text = priceObject->GetComponentInChildren<engine::Text>(true))
                text->set_text(std::to_string(GemPrice(boxSquads[i])));
        }
    }
    // From here on each click is a purchase, which is what limits the deal to one free card.
    SetClicks(true);
    // The continue button was hidden while the free pick was pending; now the player may leave
    // without buying.
    if (UIPanelButton* button = uIPanelButton.get()) button->gameObject().SetActive(true);
}

// Looks at each card's own active flag, the one Grant switches off, so the answer does not depend
// on whether the window itself is shown.
bool LuckyTimeWindow::AnyCardVisible() const {
    return std::any_of(
        squadCardUIInfos.begin(), squadCardUIInfos.end(),
        [](const engine::Ref<SquadCardUIInfo>& card) { return card && card->gameObject().activeSelf(); });
}

void LuckyTimeWindow::BuyCard(int id) {
    if (id < 0 || static_cast<size_t>(id) >= squadCardUIInfos.size()) return;
    SquadCardUIInfo* card = squadCardUIInfos[static_cast<size_t>(id)].get();
    // A card already taken is not sold twice.
    if (!card || !card->gameObject().activeSelf()) return;
    InventoryManager* inventory = InventoryManager::Instance();
    BagAbility* wallet = inventory ? inventory->playerBag.get() : nullptr;
    // The gems are taken before anything is granted; a short purse grants nothing.
    if (!wallet || !wallet->HardCoin.Spend(GemPrice(boxSquads[static_cast<size_t>(id)]))) {
        if (auto* quickBuy = engine::FindObjectOfType<FastBuyCurrencyWindow>(true))
            quickBuy->Open(CurrencyType::Hard);
        else
            engine::Log::Warning("LuckyTimeWindow: no FastBuyCurrencyWindow to offer gems");
        return;
    }
    Grant(static_cast<size_t>(id));
    // With the last card sold there is nothing left to choose, so the window presses its own
    // continue button. With three cards that happens after the free pick and two purchases.
    if (!AnyCardVisible())
        if (UIPanelButton* button = uIPanelButton.get()) button->OnButtonClick();
}

}  // namespace Tovarin
