/*
 * Fills the window from several entry points: SetupGet for granted squads, SetupFound for one
 * discovered type, and two SetupRewards overloads for a bought bundle and for a ready-made list.
 * Cards go into the single container or the grid, reward tiles into a row of their own, and both
 * are tracked so they can be destroyed later. The continue button runs the claim callback, while
 * buy-again empties the window before it asks for another purchase. Disabling the window runs
 * Clean, which starts the coin flights, destroys the cards and resets the count that selects the
 * container.
 */
#include "meta/cards/new_cards_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/transform.h"
#include "engine/localization/localization.h"
#include "engine/math/color.h"
#include "engine/storage/settings_store.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/i_cards_window.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/editor/squad_card_ui_info.h"
#include "meta/shop/bundle_info.h"
#include "meta/shop/products_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"

namespace Tovarin {

namespace {

// White stands in when there is no rarity table or the rarity lies outside it, so callers can pass
// a rarity unchecked.
engine::Color RareColor(int rare) {
    RareInfoManager* rares = RareInfoManager::Instance();
    if (!rares || rare < 0 || static_cast<size_t>(rare) >= rares->rares.size()) return engine::Color::white;
    return rares->GetRare(rare).color;
}

// Falls back to card 0 when no shop window is set, so a price can still be looked up and a
// purchase made.
int PreviousCard(const CardsManager& cards) {
    const ICardsWindow* shop = cards.cardsWindow.get();
    return shop ? shop->PreviousCard() : 0;
}

}  // namespace

// Shrinks the cells in a straight line as cards are added, down to a floor at 16. Two cards give t
// = 0.125 and cells of 340 x 415.75; 8 give 280 x 343; 16 or more give 200 x 246.
engine::Vector2 NewCardsWindow::GridCellSize(int cardCount) {
    const float t = std::min(1.0f, static_cast<float>(cardCount) / 16.0f);
    return engine::Vector2(360 - 160 * t, 440 - 194 * t);
}

// One reward gives 2.0, two give 1.5, and three or more stay at 1.0, because the lower bound stops
// the scale from falling further.
float NewCardsWindow::RewardTileScale(size_t rewardCount) {
    return std::max(1.0f, 2.5f - 0.5f * static_cast<float>(rewardCount));
}

// Attaches the click handlers for buy-again and continue. Each handler holds a Ref and tests it
// when clicked, so a click that finds the window gone does nothing.
void NewCardsWindow::Construct() {
    LifetimeBehaviour::Construct();
    engine::Ref<NewCardsWindow> self(this);
    if (engine::Button* button = buyAgainButton.get())
        button->onClick.Add(
            [self] {
                if (NewCardsWindow* window = self.get()) window->BuyAgain();
            },
            this);
    UIPanelButton* panelButton = uIPanelButton.get();
    engine::Button* button = panelButton ? panelButton->button.get() : nullptr;
    // The panel button may have no button reference set; the Button component on the same object
    // then serves.
    if (panelButton && !button) button = panelButton->gameObject().GetComponent<engine::Button>();
    if (button)
        button->onClick.Add(
            [self] {
                if (NewCardsWindow* window = self.get()) window->OnClaim();
            },
            this);
}

// Picks the container by squadsCount, so callers that add to the count must do so before this
// call. Both containers are switched off first, which leaves at most one active. Returns null when
// the chosen one is not set.
engine::Transform* NewCardsWindow::CardsParent(bool resizeGrid) {
    engine::GameObject* single = squadCardInfoContainer.get();
    engine::GridLayoutGroup* grid = squadsCardInfosContainer.get();
    if (single) single->SetActive(false);
    if (grid) grid->gameObject().SetActive(false);
    engine::GameObject* parent = nullptr;
    if (squadsCount < 2) {
        parent = single;
    } else if (grid) {
        if (resizeGrid) grid->cellSize = GridCellSize(squadsCount);
        parent = &grid->gameObject();
    }
    if (!parent) return nullptr;
    parent->SetActive(true);
    return &parent->transform();
}

// Creates one card and records it in squadCardUIInfos, the list Clean uses to destroy it. A squad
// without type info gets the frame colour of rarity 0.
void NewCardsWindow::AddCard(engine::Transform* parent, const Squad& squad) {
    if (!squadCardUIInfoTemplate) return;
    engine::GameObject* object = squadCardUIInfoTemplate.Instantiate(parent);
    auto* card = object->GetComponent<SquadCardUIInfo>();
    if (!card) return;
    card->Setup(squad);
    squadCardUIInfos.emplace_back(card);
    if (engine::Image* frame = card->rareFrame.get())
        frame->set_color(RareColor(squad.squadInfo ? squad.squadInfo->rare : 0));
}

void NewCardsWindow::TintShine(int rare) {
    if (engine::Image* glow = shine.get()) glow->set_color(RareColor(rare));
}

void NewCardsWindow::SetTexts(const char* titleKey, const char* captionKey) {
    engine::Localization& texts = engine::Localization::Instance();
    if (engine::Text* text = cardTitle.get()) text->set_text(texts.GetText(titleKey));
    if (engine::Text* text = applyText.get()) text->set_text(texts.GetText(captionKey));
}

void NewCardsWindow::SetupGet(const std::vector<Squad>& squads) {
    // The list is what Clean reads for the coin flights, so rewards from an earlier setup no
    // longer fly after this call.
    rewards.clear();
    // Added up across calls: two calls with one squad each make 2, and the second call then
    // selects the grid.
    squadsCount += static_cast<int>(squads.size());
    engine::Transform* parent = CardsParent(true);
    // The glow takes the colour of the rarest squad in this call: rarities 1, 3 and 2 give the
    // colour of 3. Squads without type info are passed over, and an empty list gives rarity 0.
    int highest = 0;
    for (const Squad& squad : squads) {
        AddCard(parent, squad);
        if (squad.squadInfo) highest = std::max(highest, squad.squadInfo->rare);
    }
    TintShine(highest);
    SetTexts(kGotTitleKey, kClaimKey);
}

void NewCardsWindow::ShowBuyAgain(const std::string& priceText) {
    if (engine::Button* button = buyAgainButton.get()) button->gameObject().SetActive(true);
    if (engine::Text* text = priceAgain.get()) text->set_text(priceText);
}

// Empties the reward list as well as the tiles, so callers fill `rewards` only after this.
void NewCardsWindow::ClearRewardTiles() {
    for (const engine::Ref<engine::GameObject>& tile : rewardObjects)
        if (engine::GameObject* object = tile.get()) engine::Destroy(object);
    rewardObjects.clear();
    rewards.clear();
}

// Builds one tile for each non-empty entry of `rewards`. The scale comes from the full list, so a
// no-ads entry beside one coin reward gives two entries and a scale of 1.5, though only one tile
// is created.
void NewCardsWindow::ShowRewardTiles(bool counterScaleText) {
    if (rewards.empty()) return;
    if (engine::GameObject* row = rewardObject.get()) row->SetActive(true);
    if (!rewardTemplate) return;
    const float scale = RewardTileScale(rewards.size());
    for (const std::optional<Reward>& reward : rewards) {
        if (!reward) continue;
        engine::GameObject* tile = rewardTemplate.Instantiate(rewardsContainer.get());
        if (auto* image = tile->GetComponent<engine::Image>()) image->sprite = reward->icon;
        tile->transform().set_localScale(engine::Vector3(scale, scale, scale));
        if (auto* text = tile->GetComponentInChildren<engine::Text>(true)) {
            text->set_text("x" + std::to_string(reward->count));
            // Undoes the tile's scale on the text and enlarges the font by the same factor. At
            // scale 2 the text is scaled by 0.5, for a net scale of 1, and a font size of 30
            // becomes 60. The tile is a fresh copy, so the factor is applied once.
            if (counterScaleText) {
                const float back = 1.0f / scale;
                text->transform().set_localScale(engine::Vector3(back, back, back));
                text->fontSize = static_cast<int>(std::lround(scale * static_cast<float>(text->fontSize)));
            }
        }
        rewardObjects.emplace_back(tile);
    }
}

void NewCardsWindow::SetupRewards(const BundleInfo& bundleInfo, const std::string& nextPage) {
    SetTargetPage(nextPage);
    ClearRewardTiles();
    // Only a stored value of 1 doubles the amounts; a missing setting reads as 0 and leaves them
    // single.
    const int multiplier = engine::SettingsStore::Current().GetInt(bundleInfo.BonusKey(), 0) == 1 ? 2 : 1;
    ProductsManager* products = ProductsManager::Instance();
    auto currencyIcon = [products](CurrencyType type) {
        const CurrencyInfo* info = products ? products->GetCurrencyInfoByType(type) : nullptr;
        return info ? info->icon : std::string();
    };
    // Multiplies in 64 bits and clamps to the int range before narrowing. A doubled 1,500,000,000
    // would be 3,000,000,000 and shows as 2,147,483,647 instead of overflowing.
    auto amount = [multiplier](int count) {
        return static_cast<int>(
            std::clamp<long long>(static_cast<long long>(multiplier) * count, -2147483648LL, 2147483647LL));
    };
    for (const ShopProduct& product : bundleInfo.products) {
        switch (product.type) {
            case ShopProduct::Type::SoftCoin:
                rewards.push_back(Reward{amount(product.productCount), currencyIcon(CurrencyType::Soft),
                                         UniqueMatchReward::Money, false});
                break;
            case ShopProduct::Type::HardCoin:
                rewards.push_back(Reward{amount(product.productCount), currencyIcon(CurrencyType::Hard),
                                         UniqueMatchReward::Crystals, false});
                break;
            case ShopProduct::Type::DoubleBuff: {
                // The icon is chosen by the count listed in the bundle, while the tile's text
                // shows the multiplied amount. Its match reward is None, so Clean starts no flight
                // for it.
                const ProductInfo* info = products ? products->GetProductInfoByType(product.type) : nullptr;
                rewards.push_back(Reward{amount(product.productCount),
                                         info ? info->GetIcon(product.productCount) : std::string(),
                                         UniqueMatchReward::None, false});
                break;
            }
            case ShopProduct::Type::NoAds:
                if (engine::GameObject* row = rewardObject.get()) row->SetActive(true);
                if (engine::GameObject* badge = noAdsObject.get()) badge->SetActive(true);
                // The empty entry keeps the list non-empty and counts towards the tile scale, but
                // gets no tile of its own; the badge shows this product.
                rewards.push_back(std::nullopt);
                break;
            // Card products get no reward tile; this window shows squads as cards instead.
            case ShopProduct::Type::TroopCard:
            case ShopProduct::Type::HeroCard:
                break;
        }
    }
    ShowRewardTiles(true);
    SetTexts(kGotTitleKey, kClaimKey);
}

void NewCardsWindow::SetupRewards(const RewardList& list, const std::vector<Squad>& squads,
                                  const std::string& nextPage, std::function<void()> callback) {
    SetTargetPage(nextPage);
    // Must come before the assignment below, since it clears `rewards` and would wipe the new
    // list.
    ClearRewardTiles();
    rewards = list;
    if (!squads.empty()) {
        engine::Transform* parent = CardsParent(false);
        for (const Squad& squad : squads) AddCard(parent, squad);
    }
    ShowRewardTiles(false);
    SetTexts(kGotTitleKey, kClaimKey);
    // Kept until the continue button is pressed; Clean discards it if the window closes first.
    claimCallback = std::move(callback);
}

void NewCardsWindow::SetupFound(const SquadInfoPtr& squadInfo) {
    if (engine::Image* glow = shine.get()) glow->set_color(engine::Color::white);
    rewards.clear();
    if (engine::GameObject* single = squadCardInfoContainer.get()) {
        single->SetActive(true);
        if (squadCardUIInfoTemplate) {
            engine::GameObject* object = squadCardUIInfoTemplate.Instantiate(&single->transform());
            if (auto* card = object->GetComponent<SquadCardUIInfo>()) {
                card->Setup(squadInfo);
                squadCardUIInfos.emplace_back(card);
            }
        }
    }
    SetTexts(kFoundTitleKey, kOkKey);
}

void NewCardsWindow::SetTargetPage(std::string_view pageName) {
    UIPanelButton* button = uIPanelButton.get();
    if (!button) return;
    // The page name is changed while the button is deactivated, and the button is activated again
    // once the new name is in place.
    button->Deactivate();
    button->openPanelName = std::string(pageName);
    button->Activate();
}

void NewCardsWindow::OnClaim() {
    // Taken before it runs: a second tap before the page switch finds nothing to run.
    std::function<void()> callback = std::move(claimCallback);
    claimCallback = nullptr;
    if (callback) callback();
    // The price is read after the callback has run, so a change the callback makes to it is what
    // the label shows.
    if (CardsManager* cards = CardsManager::Instance())
        if (engine::Text* text = priceAgain.get())
            text->set_text(std::to_string(cards->GetPrice(PreviousCard(*cards))));
}

void NewCardsWindow::BuyAgain() {
    CardsManager* cards = CardsManager::Instance();
    if (!cards) return;
    const int card = PreviousCard(*cards);
    if (cards->CanBuy(card)) {
        // Must run before the purchase. It resets the count, so one card then added through
        // SetupGet goes to the single container rather than being counted on top of the old ones.
        // Run afterwards, it would destroy the new cards.
        Clean();
        if (ICardsWindow* shop = cards->cardsWindow.get())
            shop->BuyCard();
        else
            cards->BuyCard(card);
        return;
    }
    if (NotEnoughtCurrencyWindow* shortage = NotEnoughtCurrencyWindow::Instance()) {
        BagAbility* wallet =
            InventoryManager::Instance() ? InventoryManager::Instance()->playerBag.get() : nullptr;
        const int price = cards->GetPrice(card);
        // Asks for the wallet's debt at this price, or for the full price when no wallet can be
        // reached.
        shortage->Open(CurrencyType::Soft, wallet ? wallet->SoftCoin.Debt(price) : price, true);
    }
}

void NewCardsWindow::Clean() {
    IReceiveCoinsView* coins = receiveCoinsView.get();
    // The flights start at the continue button, or at the zero vector when none is set.
    const engine::Vector3 from = uIPanelButton ? uIPanelButton->transform().position() : engine::Vector3();
    for (const std::optional<Reward>& reward : rewards) {
        // Empty entries start no flight, and without a coin view the rewards are passed over. Of
        // the rest, only Money and Crystals fly.
        if (!reward || !coins) continue;
        if (reward->matchReward == UniqueMatchReward::Money) coins->OnReceiveSoftCoins(reward->count, from);
        if (reward->matchReward == UniqueMatchReward::Crystals)
            coins->OnReceiveHardCoins(reward->count, from);
    }
    for (const engine::Ref<SquadCardUIInfo>& card : squadCardUIInfos)
        if (SquadCardUIInfo* shown = card.get()) engine::Destroy(&shown->gameObject());
    squadCardUIInfos.clear();
    if (engine::GameObject* row = rewardObject.get()) row->SetActive(false);
    if (engine::GameObject* single = squadCardInfoContainer.get()) single->SetActive(false);
    if (engine::GridLayoutGroup* grid = squadsCardInfosContainer.get()) grid->gameObject().SetActive(false);
    // The next SetupGet starts counting from nothing, so a lone card gets the single container
    // again.
    squadsCount = 0;
    if (engine::Image* glow = shine.get()) glow->set_color(engine::Color::white);
    if (engine::Button* button = buyAgainButton.get()) button->gameObject().SetActive(false);
    if (engine::GameObject* badge = noAdsObject.get()) badge->SetActive(false);
    // An unclaimed callback is dropped without being run, so it cannot fire for whatever the
    // window shows next.
    claimCallback = nullptr;
}

void NewCardsWindow::OnDisable() {
    Clean();
}

}  // namespace Tovarin
