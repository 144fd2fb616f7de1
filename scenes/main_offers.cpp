/*
 * Adds an offers section at the top of the shop's content: countdowns above one row of squad
 * offers, and below it bundle tiles that change into another bundle. BuildOffers needs the shop
 * and the bundles manager to stand already; it takes what to build from the OffersContent and
 * looks bundles up by name. Switchers and changers are added to objects that are switched off,
 * given their fields and switched on last. The section's height is summed at the end from its
 * lines.
 */
#include "scenes/main_offers.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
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
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"

namespace Tovarin::Scenes {

namespace {

// Heights of the offers section's lines, in canvas units.
constexpr float kOffersHeight = 320.0f;
constexpr float kTimerHeight = 50.0f;
// Only the space reserved for a changing tile in the section's height; the tile itself comes from
// the shop's template, so the two have to be kept in step.
constexpr float kChangerHeight = 250.0f;
constexpr float kSpacing = 8.0f;

// The bundle must not be null, as its name is read at once; BuildOffers passes only bundles it has
// found. The offer comes back still switched off, and nothing in this builder turns it on.
SquadOfferUI* BuildSquadOffer(engine::GameObject* row, const BundleInfoPtr& bundle) {
    engine::GameObject* object = UiObject("SquadOffer_" + bundle->name, row);
    object->SetActive(false);
    engine::RectTransform::Ensure(*object)->set_sizeDelta(engine::Vector2(320, 320));
    auto* offer = object->AddComponent<SquadOfferUI>();
    offer->bundleInfo = bundle;
    offer->rareFrame = object->AddComponent<engine::Image>();
    offer->icon = UiObject("Icon", object)->AddComponent<engine::Image>();
    Pin(offer->icon->gameObject(), engine::Vector2(0.5f, 1), engine::Vector2(0, -12),
        engine::Vector2(120, 120));
    offer->icon->raycastTarget = false;
    offer->title = MakeText("Title", object);
    StyleText(*offer->title, 30, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Pin(offer->title->gameObject(), engine::Vector2(0.5f, 1), engine::Vector2(0, -140),
        engine::Vector2(300, 70));
    engine::Button* buy = MakeButton(kSquadOfferBuyButton, object);
    // From the top the icon takes 12 to 132 and the title 140 to 210. The button, 90 high and 12
    // up from the bottom, starts at 218, so nothing overlaps in a tile 320 high.
    Pin(buy->gameObject(), engine::Vector2(0.5f, 0), engine::Vector2(0, 12), engine::Vector2(260, 90));
    offer->buyButton = buy;
    offer->priceText = MakeText("Price", &buy->gameObject());
    StyleText(*offer->priceText, Looks::kTextSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Stretch(offer->priceText->gameObject(), 6);
    // The offer's own component buys on the click; the button follows its page.
    MakePanelButton(*buy, "");
    // Called by hand because the object is still off, and last because the fields above must be
    // set by then.
    offer->ForceConstruct();
    return offer;
}

// Returns true only when the tile and its changer are in place; the caller counts those for the
// section's height.
bool BuildChanger(engine::GameObject* section, ShopManager& shop, const BundleInfoPtr& original,
                  const BundleInfoPtr& target, const OffersContent::Changer& entry) {
    engine::GameObject* tileObject = shop.bundleInfoTemplate.Instantiate(&section->transform());
    if (!tileObject) return false;
    auto* tile = tileObject->GetComponent<BundleInfoUI>();
    if (!tile) return false;
    tile->Setup(original, false);
    engine::GameObject* holder = UiObject(kChangerTimesLeft, tileObject);
    // Along the tile's bottom edge, out of its row of name, products and buttons.
    holder->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    Pin(*holder, engine::Vector2(0.5f, 0), engine::Vector2(0, 4), engine::Vector2(620, 36));
    // Off while the changer gets its fields, so it doesn't start without its tile, bundles and
    // count.
    holder->SetActive(false);
    auto* changer = holder->AddComponent<BundleChanger>();
    changer->bundleUI = tile;
    changer->originalBundle = original;
    changer->targetBundle = target;
    changer->timesToChange = entry.timesToChange;
    changer->timesLeftText = holder->AddComponent<engine::Text>();
    StyleText(*changer->timesLeftText, 26, Looks::kGold, engine::TextAnchor::MiddleCenter, true);
    changer->timesLeftText->raycastTarget = false;
    changer->timesLeftKey = entry.text;
    holder->SetActive(true);
    return true;
}

}  // namespace

void BuildOffers(MainScreens&, const OffersContent& offers) {
    ShopManager* shop = ShopManager::Instance();
    BundlesManager* bundles = BundlesManager::Instance();
    engine::RectTransform* content = shop ? shop->contentGroup.get() : nullptr;
    // Without the shop's content or the bundles nothing is built. A content that isn't null also
    // means the shop isn't null, which is why shop is used unchecked further down.
    if (!bundles || !content) return;
    engine::GameObject* section = UiObject("Offers", &content->gameObject());
    // First child, so the offers stand above what the shop lists in the same content.
    section->transform().SetSiblingIndex(0);
    // The timers over the row of squad offers, the changing tiles under it, one a line.
    auto* column = section->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = kSpacing;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    engine::GameObject* row = UiObject(kOffersRow, section);
    auto* offersRow = row->AddComponent<engine::HorizontalLayoutGroup>();
    offersRow->spacing = 16;
    offersRow->childAlignment = engine::TextAnchor::MiddleCenter;
    engine::RectTransform::Ensure(*row)->set_sizeDelta(engine::Vector2(1000, kOffersHeight));
    int changers = 0;

    // The switchers run outside the page, so the offers rotate while the shop is closed.
    engine::GameObject* clocks = engine::GameObject::Create("OfferSwitchers");
    for (const OffersContent::Switcher& entry : offers.switchers) {
        engine::GameObject* object = engine::GameObject::Create("Switcher_" + entry.name);
        object->SetActive(false);
        object->transform().SetParent(&clocks->transform(), false);
        auto* switcher = object->AddComponent<BundleTimeSwitcher>();
        switcher->switcherName = entry.name;
        // The three slots are hours, minutes and seconds, in this order.
        switcher->switchDelta[0] = static_cast<float>(entry.hours);
        switcher->switchDelta[1] = static_cast<float>(entry.minutes);
        switcher->switchDelta[2] = static_cast<float>(entry.seconds);
        switcher->timerText = MakeText(kOffersTimer, section);
        // Each new timer goes to the front, so the timers stand above the row and a later one
        // above an earlier one: switchers A and B give B, A, row.
        switcher->timerText->transform().SetAsFirstSibling();
        StyleText(*switcher->timerText, 30, Looks::kGold, engine::TextAnchor::MiddleCenter, true);
        engine::RectTransform::Ensure(switcher->timerText->gameObject())
            ->set_sizeDelta(engine::Vector2(1000, kTimerHeight));
        // A name with no bundle is skipped, so squadOffers can be shorter than the entry's list.
        // The switchers share one row for their offers.
        for (const std::string& name : entry.offers)
            if (BundleInfoPtr bundle = bundles->Find(name))
                switcher->squadOffers.push_back(BuildSquadOffer(row, bundle));
        // On only now, when the intervals, the timer text and the offers are in place.
        object->SetActive(true);
    }
    for (const OffersContent::Changer& entry : offers.changers) {
        BundleInfoPtr original = bundles->Find(entry.original);
        BundleInfoPtr target = bundles->Find(entry.target);
        // A changer needs both its bundles; if one is missing, or the tile can't be made, it isn't
        // counted. Tiles are added after the row, so they fall below it without being moved.
        if (original && target && BuildChanger(section, *shop, original, target, entry)) ++changers;
    }
    // As tall as its lines in the shop's column.
    const float lines = kOffersHeight +
                        (kTimerHeight + kSpacing) * static_cast<float>(offers.switchers.size()) +
                        (kChangerHeight + kSpacing) * static_cast<float>(changers);
    // The offers row is the one line counted without a gap, since n lines have n - 1 gaps. One
    // switcher and two changers give 320 + 58 + 2 x 258 = 894.
    engine::RectTransform::Ensure(*section)->set_sizeDelta(engine::Vector2(1000, lines));
}

}  // namespace Tovarin::Scenes
