/*
 * Opens the first-purchase page twice through the home and shop buttons, before and after the
 * wallet's purchase flag is set, and compares what is shown. The same page object is checked
 * throughout, so the second visit also proves that it refreshes when shown again.
 */
#include "scenes/main_first_purchase.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "meta/shop/first_purchase_page.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "scenes/testing/main_game.h"

namespace Tovarin::Scenes {
namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// The ASSERT checks leave only this helper, not the calling test, and they guard the clicks that
// follow them.
void OpenFromShop(MainGame& game) {
    WaitFor(game, "HomePage");
    engine::Button* shop = PageButton("HomePage", "ShopButton");
    ASSERT_NE(shop, nullptr);
    shop->Click();
    WaitFor(game, kShopPage);
    engine::Button* open = PageButton(kShopPage, kFirstPurchaseButton);
    ASSERT_NE(open, nullptr);
    open->Click();
    WaitFor(game, kFirstPurchasePage);
    // The picture needs a laid-out size before it gets a render target, so two more steps run
    // after the page is up.
    game.Step(2);
}

}  // namespace

// Before the first purchase the page shows the offer's hero rendered into its picture with the offer's
// objects; once the flag is set it shows the notice instead, and leaving it puts the preview away.
TEST(MainFirstPurchaseTest, TheHeroPreviewShowsUntilTheFirstPurchase) {
    MainGame game;
    OpenFromShop(game);
    auto* page = engine::FindObjectOfType<FirstPurchasePage>(true);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->heroView.get(), nullptr);
    EXPECT_TRUE(page->heroView->gameObject().activeInHierarchy());
    ASSERT_NE(page->heroView->renderTexture, nullptr) << "the picture is laid out and gets its target";
    // The picture refers to its texture by name, so the names are compared, not the objects.
    EXPECT_EQ(page->rawImage->texture, page->heroView->renderTexture->name());
    EXPECT_GT(page->heroView->heroTarget->childCount(), 0u) << "the hero's model stands on the stage";
    for (const auto& object : page->additionalObjects) EXPECT_TRUE(Shown(object));
    for (const auto& object : page->enableIfNotAvailableObjects) EXPECT_FALSE(Shown(object));

    engine::Button* back = PageButton(kFirstPurchasePage, MainScreens::kBackButton);
    ASSERT_NE(back, nullptr);
    back->Click();
    WaitFor(game, kShopPage);
    EXPECT_FALSE(page->heroView->gameObject().activeInHierarchy());
    // Leaving the page also drops the render target, not just the stage's active flag.
    EXPECT_EQ(page->heroView->renderTexture, nullptr);

    // Set while the shop is in front, so the page meets the flag when it opens again.
    MainGame::Wallet()->SetFirstPurchase(true);
    engine::Button* open = PageButton(kShopPage, kFirstPurchaseButton);
    open->Click();
    WaitFor(game, kFirstPurchasePage);
    game.Step(2);
    EXPECT_FALSE(page->heroView->gameObject().activeInHierarchy());
    EXPECT_FALSE(page->rawImage->gameObject().activeInHierarchy());
    for (const auto& object : page->additionalObjects) EXPECT_FALSE(Shown(object));
    for (const auto& object : page->enableIfNotAvailableObjects) EXPECT_TRUE(Shown(object));
}

}  // namespace Tovarin::Scenes
