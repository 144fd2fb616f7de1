#include "scenes/main_shop_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/product_info_ui.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_shop.h"
#include "scenes/testing/main_game.h"
#include "shell/canvas/canvas_extensions.h"

namespace Tovarin::Scenes {

namespace {

BundleInfoUI* TileOf(const std::string& bundle) {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return nullptr;
    for (const engine::Ref<BundleInfoUI>& tile : shop->allBundlesUI)
        if (tile && tile->currentBundle && tile->currentBundle->name == bundle) return tile.get();
    return nullptr;
}

engine::Button* TopBarButton(const char* name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name() == name) return button;
    return nullptr;
}

// From the home page's shop button to the shop page (placed tiles set themselves up as it first shows).
void OpenShop(MainGame& game) {
    WaitFor(game, "HomePage");
    engine::Button* shop = PageButton("HomePage", kShopButton);
    ASSERT_NE(shop, nullptr);
    shop->onClick.Invoke();
    WaitFor(game, kShopPage);
}

}  // namespace

// A one-product bundle shows its price on its entry; a three-product bundle on the tile.
TEST(MainShopPageTest, TilesShowThePriceWhereTheirProductsAre) {
    MainGame game;
    OpenShop(game);
    BundleInfoUI* single = TileOf("SoftCoinsSmall");
    BundleInfoUI* triple = TileOf("MasterPack");
    ASSERT_NE(single, nullptr);
    ASSERT_NE(triple, nullptr);
    ASSERT_EQ(single->productInfoUIs.size(), 1u);
    EXPECT_FALSE(single->buyButton->gameObject().activeSelf());
    EXPECT_TRUE(single->productInfoUIs[0]->buyButton->gameObject().activeSelf());
    EXPECT_EQ(single->productInfoUIs[0]->productPriceText->text(), "10");
    ASSERT_EQ(triple->productInfoUIs.size(), 3u);
    EXPECT_TRUE(triple->buyButton->gameObject().activeSelf());
    EXPECT_EQ(triple->bundlePriceText->text(), "99");
    for (const auto& entry : triple->productInfoUIs)
        EXPECT_FALSE(entry->buyButton->gameObject().activeSelf());
}

// The top bar's gem button opens the shop and brings the gem row into view within a second.
TEST(MainShopPageTest, TheGemButtonScrollsToTheGemRow) {
    MainGame game;
    WaitFor(game, "HomePage");
    engine::Button* gems = TopBarButton(kAddGemsButton);
    ASSERT_NE(gems, nullptr);
    gems->onClick.Invoke();
    game.Step(45);
    EXPECT_EQ(CurrentPage(), kShopPage);
    ShopManager* shop = ShopManager::Instance();
    engine::ScrollRect* view = shop->scrollRect.get();
    ASSERT_NE(view, nullptr);
    const float goal = CanvasExtensions::SnapTo(*view, *shop->hardContainer.get());
    EXPECT_GT(goal, 0.0f);
    EXPECT_LT(goal, 1.0f);
    ASSERT_NE(view->verticalScrollbar(), nullptr);
    EXPECT_NEAR(view->verticalScrollbar()->value(), goal, 1e-3f);
}

// A bundle bought up to its limit hides its tile; a tile whose index is not a paying one does nothing.
TEST(MainShopPageTest, TheLimitHidesTheTileAndAnUnknownIndexDoesNothing) {
    MainGame game;
    game.Step(2);
    BundleInfoUI* master = TileOf("MasterPack");
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->currentBundle->haveMaxCount);
    ASSERT_EQ(master->currentBundle->maxBuyCount, 1);
    MainGame::Wallet()->HardCoin.SetValue(200);
    const int before = MainGame::Wallet()->HardCoin.Value();
    master->index = 5;
    master->buyButton->onClick.Invoke();
    EXPECT_EQ(MainGame::Wallet()->HardCoin.Value(), before);
    EXPECT_TRUE(master->gameObject().activeSelf());
    master->index = 1;
    master->buyButton->onClick.Invoke();
    EXPECT_EQ(master->currentBundle->BoughtCount(), 1);
    EXPECT_FALSE(master->gameObject().activeSelf());
    EXPECT_EQ(game.settings.GetInt(master->currentBundle->BoughtCountKey(), 0), 1)
        << "kept for the next start";
}

// A game started with the limit already reached (stored by an earlier run) builds the tile hidden.
TEST(MainShopPageTest, ALimitReachedBeforeARestartKeepsTheTileHidden) {
    MainGame game(false);
    game.settings.SetInt(std::string(BundleInfo::kBoughtCountPrefix) + "MasterPack", 1);
    game.Start();
    game.Step(2);
    BundleInfoUI* master = TileOf("MasterPack");
    ASSERT_NE(master, nullptr);
    EXPECT_FALSE(master->gameObject().activeSelf());
    BundleInfoUI* doubleCoins = TileOf("DoubleCoins");
    ASSERT_NE(doubleCoins, nullptr);
    EXPECT_TRUE(doubleCoins->gameObject().activeSelf()) << "a bundle without a limit stays";
}

// The top bar's shop entries show only on the screens that may open the shop.
TEST(MainShopPageTest, TheShopEntriesShowOnlyWhereTheShopCanOpen) {
    MainGame game;
    WaitFor(game, "HomePage");
    engine::Button* coins = TopBarButton(kAddCoinsButton);
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->gameObject().activeSelf());
    OpenSetupPage(game);
    EXPECT_FALSE(coins->gameObject().activeSelf());
    EXPECT_FALSE(TopBarButton(kAddGemsButton)->gameObject().activeSelf());
}

// The troop bundle's info button opens the tooltip with a heading per rarity of its troop cards; the
// coin packs carry no info button.
TEST(MainShopPageTest, TheTroopBundlesInfoButtonListsItsRarities) {
    MainGame game;
    OpenShop(game);
    BundleInfoUI* troops = TileOf("TroopCards");
    ASSERT_NE(troops, nullptr);
    EXPECT_FALSE(TileOf("SoftCoinsSmall")->bundleInfoButton->gameObject().activeSelf());
    ASSERT_TRUE(troops->bundleInfoButton->gameObject().activeSelf());
    int lowest = 1000;
    int highest = -1;
    for (const ShopProduct& product : troops->currentBundle->products)
        if (product.type == ShopProduct::Type::TroopCard) {
            lowest = std::min(lowest, product.rare);
            highest = std::max(highest, product.maxRare);
        }
    ASSERT_LE(lowest, highest);
    troops->bundleInfoButton->onClick.Invoke();
    ShopManager* shop = ShopManager::Instance();
    ASSERT_TRUE(shop->bundleUIinfo->activeSelf());
    const std::string text = shop->bundleUIinfoText->text();
    int headings = 0;
    for (size_t at = text.find("\t<color=#"); at != std::string::npos; at = text.find("\t<color=#", at + 1))
        ++headings;
    EXPECT_EQ(headings, highest - lowest + 1) << text;
    EXPECT_NE(text.find("\t\t"), std::string::npos) << "troop types under the headings: " << text;
    shop->CloseBundleInfo();
    EXPECT_FALSE(shop->bundleUIinfo->activeSelf());
    EXPECT_EQ(shop->bundleUIinfoText->text(), "");
}

}  // namespace Tovarin::Scenes
