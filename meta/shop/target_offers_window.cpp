/*
 * Lists offers that lead to shop tiles and takes the player from a chosen entry to its tile.
 * Opening by hero asks the shop for matching bundles and passes them to the list version, which
 * creates one entry per bundle with a visible tile. The entry's button then opens the shop page
 * and starts the shop's routine for that tile. The window owns the entries it creates and destroys
 * them both when it is disabled and before it is filled again.
 */
#include "meta/shop/target_offers_window.h"

#include "engine/localization/localization.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/shop_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void OfferUI::Construct() {
    LifetimeBehaviour::Construct();
    if (engine::Button* button = goToButton.get()) button->onClick.Add<&OfferUI::OpenOffer>(this);
}

void OfferUI::OpenOffer() {
    UIStateController* screens = UIStateController::Instance();
    ShopManager* shop = ShopManager::Instance();
    BundleInfoUI* tile = targetBundleUI.get();
    // The entry holds only a weak link to its tile, which may be gone by the time of the click;
    // nothing is triggered then.
    if (!screens || !shop || !tile) return;
    screens->SetTrigger(ShopManager::kShopPage);
    engine::Ref<engine::Image> image = tile->gameObject().GetComponentInChildren<engine::Image>(true);
    // The routine runs on the screen controller, not on this entry, which is destroyed as soon as
    // the window is disabled.
    screens->StartRoutine(shop->WainForOpen(engine::RectTransform::Ensure(tile->gameObject()), image, true));
}

void TargetOffersWindow::Open(const SquadInfoPtr& hero) {
    ShopManager* shop = ShopManager::Instance();
    // Without a shop the list is empty, and the window still opens, with its title and no entries.
    Open(shop ? shop->FindNearestProduct(hero) : std::vector<BundleInfoPtr>{});
}

void TargetOffersWindow::Open(const std::vector<BundleInfoPtr>& bundles) {
    // A trigger that did not open the window leaves its entries; a second opening would list them twice.
    ClearEntries();
    const engine::Localization& texts = engine::Localization::Instance();
    if (engine::Text* label = title.get())
        label->set_text(texts.GetText(kTitleKey) + " " + texts.GetText(kShardsKey));
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kTrigger);
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return;
    for (const BundleInfoPtr& bundle : bundles) {
        // Tiles are matched by bundle pointer, so an equal copy of a bundle finds nothing. The
        // first tile holding the bundle decides; if it is hidden, the search stops and the bundle
        // is skipped.
        BundleInfoUI* found = nullptr;
        for (const engine::Ref<BundleInfoUI>& tile : shop->allBundlesUI)
            if (BundleInfoUI* candidate = tile.get(); candidate && candidate->currentBundle == bundle) {
                // A sold-out tile is hidden: going to it would scroll to nothing.
                if (!candidate->gameObject().activeSelf()) break;
                found = candidate;
                break;
            }
        if (!found) continue;
        // Created inactive so that the bundle, tile and title are in place before the entry is
        // activated below.
        engine::GameObject* object = offerTemplate.InstantiateInactive(offersContainer.get());
        if (!object) continue;
        auto* entry = object->GetComponent<OfferUI>();
        if (!entry) {
            // An object without an OfferUI would stay in the container untracked, where
            // ClearEntries could not reach it.
            engine::Destroy(object);
            continue;
        }
        entry->bundle = bundle;
        entry->targetBundleUI = found;
        if (engine::Text* label = entry->offerTitle.get())
            if (engine::Text* name = found->bundleNameText.get()) label->set_text(name->text());
        object->SetActive(true);
        targetBundlesUI.push_back(entry);
    }
}

void TargetOffersWindow::OnDisable() {
    ClearEntries();
}

void TargetOffersWindow::ClearEntries() {
    for (const engine::Ref<OfferUI>& entry : targetBundlesUI)
        if (OfferUI* target = entry.get()) engine::Destroy(&target->gameObject());
    targetBundlesUI.clear();
}

}  // namespace Tovarin
