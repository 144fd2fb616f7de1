/*
 * Checks how the card window presents a bought bundle: which products get a tile, with what
 * amount, icon and scale, and where the continue button leads. BundleWindow wires a window by hand
 * over a card world, and each test fills a BundleInfo, calls SetupRewards and reads the tiles
 * back. The bonus setting has to be stored before that call, because the amounts are fixed there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/cards/cards_test_fixture.h"
#include "meta/cards/new_cards_window.h"
#include "meta/shop/bundle_info.h"
#include "meta/shop/products_manager.h"
#include "meta/shop/register_meta_shop_types.h"
#include "meta/shop/shop_manager.h"

namespace Tovarin {
namespace {

struct ShopTypes {
    // As a base of BundleWindow this runs before its members are constructed, so the types are
    // registered before the card world is made.
    ShopTypes() { RegisterMetaShopTypes(); }
};

// The card window with a reward row and the shop's icons, over the card world.
struct BundleWindow : ShopTypes {
    BundleWindow() {
        auto* icons = engine::GameObject::Create("Products")->AddComponent<ProductsManager>();
        icons->currencyInfos = {{CurrencyType::Soft, "Icon_Coin"}, {CurrencyType::Hard, "Icon_Gem"}};
        // Icons go by count: the second applies from 5 upward. The test's 6 reaches it with the
        // bonus or without.
        icons->productInfos = {{ShopProduct::Type::DoubleBuff, {{0, "X2_Small"}, {5, "X2_Big"}}}};
        page = engine::GameObject::Create("NewCardsPage");
        // Kept inactive until the fields below are set, so that the window does not become active
        // half wired.
        page->SetActive(false);
        window = page->AddComponent<NewCardsWindow>();
        window->rewardObject = engine::GameObject::Create("Rewards", page);
        window->rewardObject->SetActive(false);
        window->rewardsContainer = &window->rewardObject->transform();
        window->noAdsObject = engine::GameObject::Create("NoAds", page);
        window->noAdsObject->SetActive(false);
        // Mirrors what the helpers read: the icon on the tile itself, the amount on a child. Size
        // 30 is the base for the scaled text in the last test.
        window->rewardTemplate = engine::Template("Reward", [](engine::GameObject& tile) {
            tile.AddComponent<engine::Image>();
            engine::GameObject::Create("Count", &tile)->AddComponent<engine::Text>()->fontSize = 30;
        });
        engine::GameObject* claimObject = engine::GameObject::Create("Claim", page);
        claimObject->AddComponent<engine::Button>();
        window->uIPanelButton = claim = claimObject->AddComponent<UIPanelButton>();
        page->SetActive(true);
    }

    static ShopProduct Product(ShopProduct::Type type, int count) {
        ShopProduct product;
        product.type = type;
        product.productCount = count;
        return product;
    }
    std::string TileText(size_t i) const {
        return window->rewardObjects[i]->GetComponentInChildren<engine::Text>(true)->text();
    }
    std::string TileIcon(size_t i) const {
        return window->rewardObjects[i]->GetComponent<engine::Image>()->sprite;
    }

    cards_test::CardsWorld world;
    engine::GameObject* page = nullptr;
    NewCardsWindow* window = nullptr;
    UIPanelButton* claim = nullptr;
};

// Coin, gem and double-coin rewards get a tile each, doubled while the bundle's bonus setting is 1;
// cards add none; the continue button leads back to the shop.
TEST(BundleRewardsWindow, ABundleShowsItsAmountsDoubledByTheBonusSetting) {
    // 0 and 2 both leave the amounts alone, which shows that the setting must equal 1 and not just
    // be non-zero. Each round builds a new window, so no tiles carry over.
    for (int bonus : {0, 1, 2}) {
        SCOPED_TRACE(bonus);
        BundleWindow w;
        BundleInfo bundle;
        bundle.name = "Pack";
        bundle.products = {BundleWindow::Product(ShopProduct::Type::SoftCoin, 1000),
                           BundleWindow::Product(ShopProduct::Type::TroopCard, 2),
                           BundleWindow::Product(ShopProduct::Type::HardCoin, 50),
                           BundleWindow::Product(ShopProduct::Type::DoubleBuff, 6)};
        // The key is BundleInfo::BonusKey(), the bundle's name plus "_bonus".
        w.world.settings.SetInt("Pack_bonus", bonus);
        w.window->SetupRewards(bundle, ShopManager::kShopPage);
        const int m = bonus == 1 ? 2 : 1;
        // Four products but three tiles: the troop card is skipped without leaving a gap, so index
        // 1 is the gems.
        ASSERT_EQ(w.window->rewardObjects.size(), 3u);
        // With the bonus the tiles read x2000, x100 and x12; otherwise x1000, x50 and x6.
        EXPECT_EQ(w.TileText(0), "x" + std::to_string(1000 * m));
        EXPECT_EQ(w.TileIcon(0), "Icon_Coin");
        EXPECT_EQ(w.TileText(1), "x" + std::to_string(50 * m));
        EXPECT_EQ(w.TileIcon(1), "Icon_Gem");
        EXPECT_EQ(w.TileText(2), "x" + std::to_string(6 * m));
        EXPECT_EQ(w.TileIcon(2), "X2_Big") << "the icon follows the product's count";
        EXPECT_FLOAT_EQ(w.window->rewardObjects[0]->transform().localScale().x, 1.0f);
        EXPECT_TRUE(w.window->rewardObject->activeSelf());
        EXPECT_EQ(w.claim->openPanelName, ShopManager::kShopPage);
    }
}

// The no-ads reward shows the badge and counts in the scale without a tile of its own.
TEST(BundleRewardsWindow, NoAdsShowsTheBadgeAndCountsInTheScale) {
    BundleWindow w;
    BundleInfo bundle;
    bundle.name = "NoAds";
    bundle.products = {BundleWindow::Product(ShopProduct::Type::NoAds, 0),
                       BundleWindow::Product(ShopProduct::Type::SoftCoin, 100)};
    w.window->SetupRewards(bundle, ShopManager::kShopPage);
    EXPECT_TRUE(w.window->noAdsObject->activeSelf());
    ASSERT_EQ(w.window->rewardObjects.size(), 1u);
    // The scale follows this list of two and not the single tile, hence 1.5 below.
    EXPECT_EQ(w.window->rewards.size(), 2u);
    EXPECT_FLOAT_EQ(w.window->rewardObjects[0]->transform().localScale().x, 1.5f);
    // Text counter-scaled in this form: 30 × 1.5.
    auto* text = w.window->rewardObjects[0]->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(text->fontSize, 45);
}

}  // namespace
}  // namespace Tovarin
