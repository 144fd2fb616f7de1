/*
 * Carries a purchase from the pressed button to the granted reward. BuyProduct refuses a sold-out
 * bundle first, then either charges the wallet and hands over to Complete, or asks for a video
 * whose callback arrives later in OnSuccessAdsReward. Both routes grant through GetProduct, store
 * the raised counter under the bundle's own key, run onBuy and end in OpenRewardWindow. The triple
 * reward is a separate route: it pays coins straight into the wallet and touches no counter.
 */
#include "meta/shop/shop_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "frameworks/util/math_extensions.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/result_page.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/new_cards_window.h"
#include "meta/shop/bundles_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

CardType CardTypeOf(ShopProduct::Type type) {
    return type == ShopProduct::Type::HeroCard ? CardType::Hero : CardType::Troops;
}

bool IsCard(const ShopProduct& product) {
    return product.type == ShopProduct::Type::TroopCard || product.type == ShopProduct::Type::HeroCard;
}

}  // namespace

// The search result is stored even when it is null, and a null entry is not returned from the
// cache but searched for again.
ShopManager* ShopManager::Instance() {
    using Registry = engine::PlayerRegistry<ShopManager>;
    if (ShopManager* cached = Registry::Get()) return cached;
    ShopManager* found = engine::FindObjectOfType<ShopManager>();
    Registry::Set(found);
    return found;
}

// The bag of the battle's player comes first; a missing battle, player or ability falls through to
// the inventory's bag. Looked up on each call and possibly null, so callers test the result.
BagAbility* ShopManager::Wallet() const {
    if (BattleManager* battle = BattleManager::Instance())
        if (TeamCharacter* player = battle->player.get())
            if (BagAbility* bag = player->GetAbility<BagAbility>()) return bag;
    if (InventoryManager* inventory = InventoryManager::Instance()) return inventory->playerBag.get();
    return nullptr;
}

// A dry run made before charging. Without a card manager a bundle with a card is refused, while
// one made of coins alone still passes.
bool ShopManager::CanGrant(const BundleInfo& bundle) const {
    CardsManager* cards = CardsManager::Instance();
    for (const ShopProduct& product : bundle.products) {
        if (!IsCard(product)) continue;
        if (!cards || !cards->CanGetSquadFromBox(CardTypeOf(product.type), product)) return false;
    }
    return true;
}

void ShopManager::BuyProduct(const BundleInfoPtr& product, std::function<void()> onBought) {
    (void)onBought;
    if (!product) return;
    BundleInfo& bundle = *product;
    // Every path ends here, so the limit holds whichever button asked.
    if (bundle.IsSoldOut()) {
        engine::Log::Warning("BuyProduct: " + bundle.name + " has reached its purchase limit");
        return;
    }
    // Read before anything is granted. The wallet route passes it on to Complete; the video route
    // takes a fresh count when the video pays.
    const int bought = bundle.BoughtCount();
    switch (bundle.currency) {
        case CurrencyType::AdsReward: {
            // A video that could pay nothing is not asked for.
            if (!adsRewardBundle || adsRewardBundle->products.empty()) {
                engine::Log::Error("BuyProduct: no ad reward bundle with a product; no video asked for");
                return;
            }
            // The pressed bundle and the reward bundle each have their own limit, and both must be
            // open, because the video pays the second one.
            if (adsRewardBundle->IsSoldOut()) {
                engine::Log::Warning("BuyProduct: " + adsRewardBundle->name +
                                     " has reached its purchase limit");
                return;
            }
            IAdsFacade* ads = adsFacade.get();
            if (!ads) {
                engine::Log::Warning("BuyProduct: no ad facade; " + bundle.name + " cannot be bought");
                return;
            }
            // The video pays after this call has returned, so the callback holds a Ref and checks
            // it instead of relying on `this`.
            engine::Ref<ShopManager> self(this);
            ads->ShowPlacedReward(kSoftAdPlacement, "", [self] {
                if (ShopManager* shop = self.get()) shop->OnSuccessAdsReward();
            });
            return;
        }
        case CurrencyType::Hard:
        case CurrencyType::Soft: {
            BagAbility* wallet = Wallet();
            if (!wallet) {
                engine::Log::Error("BuyProduct: no wallet; " + bundle.name + " was not bought");
                return;
            }
            // A card that cannot be drawn would take the price and grant nothing.
            if (!CanGrant(bundle)) {
                engine::Log::Error("BuyProduct: " + bundle.name +
                                   " has a card no troop type can fill; not bought");
                return;
            }
            Currency& currency = bundle.currency == CurrencyType::Hard ? wallet->HardCoin : wallet->SoftCoin;
            const int price = bundle.ChargedPrice();
            // A failed Spend leaves the balance alone, so Debt still sees the full shortage: 699
            // coins against a price of 700 asks for 1.
            if (currency.Spend(price)) {
                Complete(bundle, bought);
            } else if (NotEnoughtCurrencyWindow* shortage = Shortage()) {
                shortage->Open(bundle.currency, currency.Debt(price), false);
            }
            return;
        }
        default:
            return;
    }
}

// The window set in the scene wins over the global one. With neither, BuyProduct ends a shortage
// without showing anything.
NotEnoughtCurrencyWindow* ShopManager::Shortage() const {
    if (NotEnoughtCurrencyWindow* window = notEnoughtCurrency.get()) return window;
    return NotEnoughtCurrencyWindow::Instance();
}

// Checks no limit and charges nothing, so call it only after the price was taken. The counter is
// stored before onBuy runs, so listeners already find the new value.
void ShopManager::Complete(BundleInfo& bundle, int bought) {
    for (const ShopProduct& product : bundle.products) GetProduct(product);
    engine::SettingsStore::Current().SetInt(bundle.BoughtCountKey(), bought + 1);
    bundle.onBuy.Invoke();
    OpenRewardWindow(bundle);
}

void ShopManager::GetProduct(const ShopProduct& product) {
    switch (product.type) {
        case ShopProduct::Type::SoftCoin:
            // The currency's + changes the balance itself, which is why its result is dropped.
            if (BagAbility* wallet = Wallet()) wallet->SoftCoin + product.productCount;
            break;
        case ShopProduct::Type::HardCoin:
            if (BagAbility* wallet = Wallet()) wallet->HardCoin + product.productCount;
            break;
        case ShopProduct::Type::TroopCard:
        case ShopProduct::Type::HeroCard:
            if (CardsManager* cards = CardsManager::Instance())
                cards->GetSquadFromBox(CardTypeOf(product.type), product, kShopPage, true);
            break;
        case ShopProduct::Type::DoubleBuff:
            // Added in 64 bits and capped at the largest int: 2147483640 charges plus 10 give
            // 2147483647 instead of overflowing.
            if (BagAbility* wallet = Wallet())
                wallet->SetDoubleCoin(static_cast<int>(std::min<long long>(
                    2147483647LL, static_cast<long long>(wallet->DoubleCoin()) + product.productCount)));
            break;
        case ShopProduct::Type::NoAds:
            break;
    }
}

// Display only: the products are already granted, so a missing screen controller or window loses
// no reward.
void ShopManager::OpenRewardWindow(const BundleInfo& info) {
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kNewCardTrigger);
    if (NewCardsWindow* window = newCardsWindow.get()) window->SetupRewards(info, kShopPage);
}

// Repeats BuyProduct's checks on the reward bundle, since its state may have changed between the
// request and the payout.
void ShopManager::OnSuccessAdsReward(std::string_view result) {
    (void)result;
    if (!adsRewardBundle || adsRewardBundle->products.empty()) {
        engine::Log::Error("OnSuccessAdsReward: no ad reward bundle with a product; nothing granted");
        return;
    }
    BundleInfo& bundle = *adsRewardBundle;
    // The limit may have been reached while the video played.
    if (bundle.IsSoldOut()) {
        engine::Log::Warning("OnSuccessAdsReward: " + bundle.name + " has reached its purchase limit");
        return;
    }
    // Counted at payout, not at the tap. Two pending videos of an unlimited bundle then store 1
    // and 2; a count taken at the tap would store 1 twice.
    const int bought = bundle.BoughtCount();
    GetProduct(bundle.products.front());
    engine::SettingsStore::Current().SetInt(bundle.BoughtCountKey(), bought + 1);
    bundle.onBuy.Invoke();
    OpenRewardWindow(bundle);
}

bool ShopManager::IsNonConsumableBought(const BundleInfo& info) const {
    return info.BoughtCount() != 0;
}

// Does not look at the offer's state; OnSuccessTripleReward decides at payout whether there is
// still something to pay.
void ShopManager::GetTripleReward() {
    IAdsFacade* ads = adsFacade.get();
    if (!ads) return;
    engine::Ref<ShopManager> self(this);
    ads->ShowPlacedReward(kTripleRewardPlacement, "", [self] {
        if (ShopManager* shop = self.get()) shop->OnSuccessTripleReward();
    });
}

void ShopManager::OnSuccessTripleReward() {
    ResultPage* page = resultPage.get();
    EndBattleButton* button = page ? page->rewardButton.get() : nullptr;
    // Pays only while the offer shows: a second tap's video, or one that ends after the page was left,
    // has nothing to triple.
    if (!button || !button->gameObject().activeInHierarchy()) return;
    // Hidden before paying, so the next pending callback fails the check above.
    button->gameObject().SetActive(false);
    if (BagAbility* wallet = Wallet()) {
        // Tripling adds two more shares: a reward of 50 adds 100. The product is taken in 64 bits
        // and clamped, so a huge reward stops at the int limit and a negative one adds 0.
        const long long extra = 2LL * page->coinsReward;
        wallet->SoftCoin + static_cast<int>(std::clamp<long long>(extra, 0, 2147483647LL));
    }
    // Runs even when no wallet was found, so the end of the battle does not depend on the payout.
    button->OnEndBattleClick();
}

// Scales the base pack to the target price and compares: 1000 for 10 makes 5000 for 50, so 6000 is
// 20 percent more. Both prices and startValue must be non-zero, as they end up in divisors.
float ShopManager::GetBonusPercentage(float startPrice, float startValue, float targetPrice,
                                      float targetValue) {
    return targetValue * 100.0f / ((targetPrice / startPrice) * startValue) - 100.0f;
}

std::vector<BundleInfoPtr> ShopManager::FindNearestProduct(const SquadInfoPtr& squad) const {
    std::vector<BundleInfoPtr> found;
    BundlesManager* manager = BundlesManager::Instance();
    if (!squad || !manager) return found;
    for (const BundleInfoPtr& bundle : manager->bundles) {
        if (!bundle) continue;
        // One matching hero card is enough, and a bundle with several is still listed once.
        const bool sells =
            std::any_of(bundle->products.begin(), bundle->products.end(), [&](const ShopProduct& p) {
                return p.type == ShopProduct::Type::HeroCard &&
                       MathExtensions::isBetween(squad->rare, p.rare, p.maxRare);
            });
        if (sells) found.push_back(bundle);
    }
    // Sorts by the enumerators' numeric values, so reordering CurrencyType changes the result.
    // Equal currencies keep the manager's order. Null bundles were skipped above, which lets the
    // comparison dereference freely.
    std::stable_sort(found.begin(), found.end(), [](const BundleInfoPtr& a, const BundleInfoPtr& b) {
        return static_cast<int>(a->currency) < static_cast<int>(b->currency);
    });
    return found;
}

}  // namespace Tovarin
