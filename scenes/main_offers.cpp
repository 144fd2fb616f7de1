#include "scenes/main_offers.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_changer.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/bundle_time_switcher.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/offers_content.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/squad_offer_ui.h"
#include "scenes/main_screens.h"

namespace Tovarin::Scenes {

namespace {

SquadOfferUI* BuildSquadOffer(engine::GameObject* row, const BundleInfoPtr& bundle) {
    engine::GameObject* object = UiObject("SquadOffer_" + bundle->name, row);
    object->SetActive(false);
    engine::RectTransform::Ensure(*object)->set_sizeDelta(engine::Vector2(320, 320));
    auto* offer = object->AddComponent<SquadOfferUI>();
    offer->bundleInfo = bundle;
    offer->rareFrame = object->AddComponent<engine::Image>();
    offer->icon = UiObject("Icon", object)->AddComponent<engine::Image>();
    offer->title = MakeText("Title", object);
    engine::Button* buy = MakeButton(kSquadOfferBuyButton, object);
    offer->buyButton = buy;
    offer->priceText = MakeText("Price", &buy->gameObject());
    // The offer's own component buys on the click; the button follows its page.
    MakePanelButton(*buy, "");
    offer->ForceConstruct();
    return offer;
}

void BuildChanger(engine::GameObject* row, ShopManager& shop, const BundleInfoPtr& original,
                  const BundleInfoPtr& target, const OffersContent::Changer& entry) {
    engine::GameObject* tileObject = shop.bundleInfoTemplate.Instantiate(&row->transform());
    if (!tileObject) return;
    auto* tile = tileObject->GetComponent<BundleInfoUI>();
    if (!tile) return;
    tile->Setup(original, false);
    engine::GameObject* holder = UiObject(kChangerTimesLeft, tileObject);
    holder->SetActive(false);
    auto* changer = holder->AddComponent<BundleChanger>();
    changer->bundleUI = tile;
    changer->originalBundle = original;
    changer->targetBundle = target;
    changer->timesToChange = entry.timesToChange;
    changer->timesLeftText = holder->AddComponent<engine::Text>();
    changer->timesLeftKey = entry.text;
    holder->SetActive(true);
}

}  // namespace

void BuildOffers(MainScreens&, const OffersContent& offers) {
    ShopManager* shop = ShopManager::Instance();
    BundlesManager* bundles = BundlesManager::Instance();
    engine::RectTransform* content = shop ? shop->contentGroup.get() : nullptr;
    if (!bundles || !content) return;
    engine::GameObject* section = UiObject("Offers", &content->gameObject());
    section->transform().SetSiblingIndex(0);
    engine::GameObject* row = UiObject(kOffersRow, section);
    row->AddComponent<engine::HorizontalLayoutGroup>();
    engine::RectTransform::Ensure(*row)->set_sizeDelta(engine::Vector2(1000, 320));

    // The switchers run outside the page, so the offers rotate while the shop is closed.
    engine::GameObject* clocks = engine::GameObject::Create("OfferSwitchers");
    for (const OffersContent::Switcher& entry : offers.switchers) {
        engine::GameObject* object = engine::GameObject::Create("Switcher_" + entry.name);
        object->SetActive(false);
        object->transform().SetParent(&clocks->transform(), false);
        auto* switcher = object->AddComponent<BundleTimeSwitcher>();
        switcher->switcherName = entry.name;
        switcher->switchDelta[0] = static_cast<float>(entry.hours);
        switcher->switchDelta[1] = static_cast<float>(entry.minutes);
        switcher->switchDelta[2] = static_cast<float>(entry.seconds);
        switcher->timerText = MakeText(kOffersTimer, section);
        for (const std::string& name : entry.offers)
            if (BundleInfoPtr bundle = bundles->Find(name))
                switcher->squadOffers.push_back(BuildSquadOffer(row, bundle));
        object->SetActive(true);
    }
    for (const OffersContent::Changer& entry : offers.changers) {
        BundleInfoPtr original = bundles->Find(entry.original);
        BundleInfoPtr target = bundles->Find(entry.target);
        if (original && target) BuildChanger(row, *shop, original, target, entry);
    }
}

}  // namespace Tovarin::Scenes
