/*
 * Builds the page that lists shop offers and hands its window to the shop manager, through which
 * other code reaches it. The window gets a title, a container and a template for its entries; the
 * list itself starts empty and is filled when the window is opened for a hero.
 */
#include "scenes/main_target_offers.h"

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/target_offers_window.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

// The icon and title are left without content here; the entry's component holds them, so they can
// be set for each offer.
engine::Template OfferTemplate() {
    return engine::Template("Offer", [](engine::GameObject& object) {
        engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(800, 160));
        object.AddComponent<engine::Image>();
        auto* offer = object.AddComponent<OfferUI>();
        offer->icon = UiObject("Icon", &object)->AddComponent<engine::Image>();
        offer->offerTitle = MakeText("Title", &object);
        engine::Button* go = MakeButton(kTargetOfferGoToButton, &object, "Go");
        offer->goToButton = go;
        // The entry's own component opens the shop; the button follows its page.
        MakePanelButton(*go, "");
    });
}

}  // namespace

// Without a shop manager no page is added at all, so code that opens the window must allow for its
// absence.
void BuildTargetOffers(MainScreens& screens) {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return;
    UIPanel* page = AddPage(screens, kTargetOffersPage);
    engine::GameObject* pageObject = &page->gameObject();
    // On the page: closing it drops the entries.
    auto* window = pageObject->AddComponent<TargetOffersWindow>();
    window->title = MakeText("Title", pageObject);
    engine::GameObject* list = UiObject("Offers", pageObject);
    list->AddComponent<engine::VerticalLayoutGroup>();
    // Entries belong under this object, whose layout group stacks them vertically.
    window->offersContainer = &list->transform();
    window->offerTemplate = OfferTemplate();
    MakePanelButton(*MakeButton(MainScreens::kBackButton, pageObject, "Back"), "Back");
    // Handed over last, once the title, container and template are all set.
    shop->targetOffersWindow = window;
}

}  // namespace Tovarin::Scenes
