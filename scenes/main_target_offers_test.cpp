/*
 * Drives the offers window in the running main scene, from the collection page through to the shop
 * or back. The tests open the window directly for a chosen hero, then compare the bundle names of
 * its entries, in order, with the expected list. Page changes take frames, so each step waits for
 * its page before looking further.
 */
#include "scenes/main_target_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/target_offers_window.h"
#include "scenes/collection_screens.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "scenes/testing/main_game.h"
#include "shell/canvas/canvas_extensions.h"

namespace Tovarin::Scenes {
namespace {

// Null when there is no shop, no window is set, or the window is of another type; the tests assert
// on it before use.
TargetOffersWindow* Window() {
    ShopManager* shop = ShopManager::Instance();
    return shop ? dynamic_cast<TargetOffersWindow*>(shop->targetOffersWindow.get()) : nullptr;
}

// On the collection page, where the heroes are upgraded.
void OpenCollection(MainGame& game) {
    WaitFor(game, "HomePage");
    // A failed assertion here leaves only this helper, and the calling test runs on.
    engine::Button* collection = PageButton("HomePage", CollectionScreens::kCollectionButton);
    ASSERT_NE(collection, nullptr);
    collection->Click();
    WaitFor(game, CollectionScreens::kPage);
}

SquadInfoPtr Hero(const std::string& name) {
    ArmyManager* army = ArmyManager::Instance();
    return army ? army->GetHeroInfoByName(name) : nullptr;
}

// An entry that is gone shows as "-", so the comparison fails with a readable list instead of a
// null access.
std::vector<std::string> OfferedBundles(const TargetOffersWindow& window) {
    std::vector<std::string> names;
    for (const auto& entry : window.targetBundlesUI) names.push_back(entry ? entry->bundle->name : "-");
    return names;
}

}  // namespace

// A hero short of cards sees the shop tiles selling its rarity, coins first; going to one opens the shop
// scrolled to that tile, and leaving the window drops its entries.
TEST(MainTargetOffersTest, AHeroSeesTheBundlesSellingItsCardsAndGoesToOne) {
    MainGame game;
    OpenCollection(game);
    TargetOffersWindow* window = Window();
    ASSERT_NE(window, nullptr);
    SquadInfoPtr wizard = Hero("Wizard");
    ASSERT_NE(wizard, nullptr);
    // The expected list below holds for this rarity; a change to the hero's content fails here
    // first.
    ASSERT_EQ(wizard->rare, 1);
    window->Open(wizard);
    WaitFor(game, kTargetOffersPage);
    EXPECT_EQ(window->title->text(), "Not enough hero cards");
    ASSERT_EQ(OfferedBundles(*window),
              (std::vector<std::string>{"HeroCardsSoft", "MasterPack", "HeroCardsHard"}));
    for (const auto& entry : window->targetBundlesUI) {
        ASSERT_TRUE(entry->gameObject().activeInHierarchy());
        // Each entry must point at a live shop tile showing the same bundle, and take its title
        // from that tile.
        EXPECT_EQ(entry->targetBundleUI->currentBundle, entry->bundle);
        EXPECT_EQ(entry->offerTitle->text(), entry->targetBundleUI->bundleNameText->text());
    }

    // Taken before the click, because leaving the window empties the entry list. Index 2 is
    // "HeroCardsHard", the last offer.
    BundleInfoUI* tile = window->targetBundlesUI[2]->targetBundleUI.get();
    ASSERT_NE(tile, nullptr);
    engine::Button* go = nullptr;
    for (engine::Button* button :
         window->targetBundlesUI[2]->gameObject().GetComponentsInChildren<engine::Button>(true))
        if (button->gameObject().name() == kTargetOfferGoToButton) go = button;
    ASSERT_NE(go, nullptr);
    go->Click();
    // Time for the page to change and the scrolling to settle before the position is read.
    game.Step(120);
    EXPECT_EQ(CurrentPage(), kShopPage);
    EXPECT_TRUE(window->targetBundlesUI.empty()) << "the closed window keeps no entries";
    ShopManager* shop = ShopManager::Instance();
    engine::ScrollRect* view = shop->scrollRect.get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->verticalScrollbar(), nullptr);
    // The expected position is worked out afresh from the tile. Lying strictly between 0 and 1, it
    // cannot be met by a view resting at either end of its scroll.
    const float goal = CanvasExtensions::SnapTo(*view, *engine::RectTransform::Ensure(tile->gameObject()));
    EXPECT_GT(goal, 0.0f);
    EXPECT_LT(goal, 1.0f);
    EXPECT_NEAR(view->verticalScrollbar()->value(), goal, 1e-3f);
}

// What cannot be bought is not offered: a sold-out tile is left out, and a rarity no bundle sells opens an
// empty window. Opening again lists each offer once, and the back button returns to the collection.
TEST(MainTargetOffersTest, OnlyWhatCanBeBoughtIsOfferedAndOnlyOnce) {
    // Started by hand, so that the purchase count is in the settings before the game starts and
    // "MasterPack" counts as sold out.
    MainGame game(false);
    game.settings.SetInt("BundleBoughtCountMasterPack", 1);
    game.Start();
    OpenCollection(game);
    TargetOffersWindow* window = Window();
    ASSERT_NE(window, nullptr);
    SquadInfoPtr genie = Hero("Genie");
    ASSERT_NE(genie, nullptr);
    window->Open(genie);
    WaitFor(game, kTargetOffersPage);
    EXPECT_EQ(OfferedBundles(*window), (std::vector<std::string>{"HeroCardsSoft", "HeroCardsHard"}));
    // Opened again while still showing: the entries must be replaced, leaving two rather than
    // four.
    window->Open(genie);
    game.Step(2);
    EXPECT_EQ(OfferedBundles(*window), (std::vector<std::string>{"HeroCardsSoft", "HeroCardsHard"}));

    // A hero made up for the test, outside the army's own list, with a rarity that no bundle
    // sells.
    auto unsold = std::make_shared<SquadInfo>("Unsold");
    unsold->rare = 9;
    window->Open(unsold);
    game.Step(2);
    // The page stays up even with nothing to list.
    EXPECT_EQ(CurrentPage(), kTargetOffersPage);
    EXPECT_TRUE(window->targetBundlesUI.empty());

    engine::Button* back = PageButton(kTargetOffersPage, MainScreens::kBackButton);
    ASSERT_NE(back, nullptr);
    // One press is enough after three openings, so opening the window again must not stack further
    // visits to its page.
    back->Click();
    WaitFor(game, CollectionScreens::kPage);
}

}  // namespace Tovarin::Scenes
