/*
 * Sets up the purchase side of the shop on one inactive object, fills it from the content, links
 * it to the windows and ads that already stand, and only then switches it on. After that come the
 * ways in and out of the page: its back button, the home page's shop button and the result page's
 * reward button. The shop manager made here is the one BuildShopPage later looks up to attach the
 * view.
 */
#include "scenes/main_shop.h"

#include <string>

#include "battle/army/army_content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/result_page.h"
#include "meta/cards/new_cards_window.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/products_manager.h"
#include "meta/shop/shop_content.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "publisher/ads/ads_facade.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

void BuildShop(MainScreens& screens, const ShopContent& content, const ArmyContent& army) {
    engine::GameObject* shopObject = engine::GameObject::Create("Shop");
    // Stays inactive while components are added and filled, so that none of them wakes before its
    // products, bundles and references are in place.
    shopObject->SetActive(false);
    auto* products = shopObject->AddComponent<ProductsManager>();
    content.ApplyTo(*products);
    auto* bundles = shopObject->AddComponent<BundlesManager>();
    auto* shop = shopObject->AddComponent<ShopManager>();
    const std::vector<BundleInfoPtr> made =
        content.MakeBundles([&army](std::string_view name) -> SquadInfoPtr {
            // A squad name the army doesn't know gives a null pointer to the bundle maker instead
            // of stopping the build.
            const ArmyContent::UnitType* type = army.FindType(std::string(name));
            return type ? type->info : nullptr;
        });
    content.ApplyTo(*bundles, *shop, made);
    if (AdsFacade* facade = engine::FindObjectOfType<AdsFacade>()) shop->adsFacade = facade;
    shop->newCardsWindow = engine::FindObjectOfType<NewCardsWindow>(true);
    shop->notEnoughtCurrency = NotEnoughtCurrencyWindow::Instance();
    shop->resultPage = screens.resultPage;
    shopObject->SetActive(true);

    // Without a root or controller the shop manager still runs, but no page or button is made and
    // the reward button isn't wired.
    if (!screens.root || !screens.controller) return;
    // The page itself; its tiles are laid out by the page's own view.
    if (!screens.controller->FindState(kShopPage)) {
        UIPanel* page = AddPage(screens, kShopPage);
        MakePanelButton(*MakeButton(MainScreens::kBackButton, &page->gameObject(), "Back"), "Back");
    }
    if (UIPanel* home = screens.homePage)
        MakePanelButton(*MakeButton(kShopButton, &home->gameObject(), "Shop"), kShopPage);

    // The result page's x3 pays through a rewarded video.
    if (ResultPage* page = screens.resultPage)
        if (EndBattleButton* triple = page->rewardButton.get())
            if (auto* button = triple->gameObject().GetComponent<engine::Button>())
                button->onClick.Add(
                    [shop = engine::Ref<ShopManager>(shop)] {
                        // The manager is fetched at the moment of the click and checked, so an
                        // empty reference makes the click do nothing.
                        if (ShopManager* target = shop.get()) target->GetTripleReward();
                    },
                    shop);
}

}  // namespace Tovarin::Scenes
