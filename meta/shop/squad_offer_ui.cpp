/*
 * Picks one squad of the bundle's rarity, shows it and writes it into the bundle, so that buying
 * the bundle grants that squad. Setup and Switch both rebuild the candidate list first, since the
 * choice is an index into it. Switch hands its choice over through the settings store: it writes
 * the new index there, and Setup reads it back and refreshes the view.
 */
#include "meta/shop/squad_offer_ui.h"

#include "battle/army/army_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/storage/settings_store.h"
#include "frameworks/util/list_extensions.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/shop/shop_manager.h"

namespace Tovarin {

namespace {

engine::SettingsStore& Settings() {
    return engine::SettingsStore::Current();
}

}  // namespace

void SquadOfferUI::Construct() {
    LifetimeBehaviour::Construct();
    if (engine::Button* button = buyButton.get()) button->onClick.Add<&SquadOfferUI::Buy>(this);
}

std::string SquadOfferUI::IndexKey() const {
    return kIndexKeyPrefix + (bundleInfo ? bundleInfo->name : std::string());
}

SquadInfoPtr SquadOfferUI::OfferedSquad() const {
    // Setup leaves `currentSquadIndex` untouched when it finds no candidates, so this check
    // against the emptied list is what turns an old index into null.
    if (currentSquadIndex < 0 || currentSquadIndex >= static_cast<int>(targetSquads.size())) return nullptr;
    return targetSquads[static_cast<size_t>(currentSquadIndex)];
}

void SquadOfferUI::CollectCandidates() {
    targetSquads.clear();
    // Leaving early keeps the list empty, which Setup treats as nothing to sell; `rare` then still
    // holds its former value.
    if (!bundleInfo || bundleInfo->products.empty()) return;
    rare = bundleInfo->products.front().rare;
    if (ArmyManager* army = ArmyManager::Instance())
        for (const SquadInfoPtr& squad : army->squadInfos)
            if (squad && squad->rare == rare) targetSquads.push_back(squad);
}

void SquadOfferUI::Setup() {
    CollectCandidates();
    if (targetSquads.empty()) {
        // Nothing of that rarity to sell: the offer stays out of sight.
        engine::Log::Warning("SquadOfferUI " + IndexKey() + ": no troop type of rarity " +
                             std::to_string(rare));
        gameObject().SetActive(false);
        return;
    }
    const int count = static_cast<int>(targetSquads.size());
    const int drawn = ListExtensions::RandomIndex(targetSquads);
    int index = Settings().GetInt(IndexKey(), drawn);
    // The candidates can change between sessions. A stored 5 with three candidates left, for
    // example, is replaced by the drawn index and written back.
    if (index < 0 || index >= count) {
        index = drawn;
        Settings().SetInt(IndexKey(), index);
    }
    currentSquadIndex = index;
    const SquadInfoPtr& squad = targetSquads[static_cast<size_t>(index)];
    gameObject().SetActive(true);

    if (engine::Image* picture = icon.get()) picture->sprite = squad->icon;
    if (engine::Text* label = title.get())
        label->set_text(engine::Localization::Instance().GetText(squad->NameKey()));
    if (engine::Image* frame = rareFrame.get())
        if (RareInfoManager* rares = RareInfoManager::Instance())
            if (rare >= 0 && rare < static_cast<int>(rares->rares.size()))
                frame->set_color(rares->GetRare(rare).color);
    // `bundleInfo` and its first product need no check here: CollectCandidates finds squads only
    // when both exist, and an empty list has already returned.
    if (engine::Text* price = priceText.get()) price->set_text(std::to_string(bundleInfo->ChargedPrice()));
    // The bundle is held by shared pointer, so the object Buy passes to the shop carries this
    // squad.
    bundleInfo->products.front().squadInfo = squad;
}

void SquadOfferUI::Switch() {
    CollectCandidates();
    const int count = static_cast<int>(targetSquads.size());
    // Below two candidates there is nothing to switch to.
    if (count >= 2) {
        // Draws again until the index differs from the current one. The count check above is
        // essential, because with a single candidate this loop would never end.
        int next = currentSquadIndex;
        while (next == currentSquadIndex) next = ListExtensions::RandomIndex(targetSquads);
        Settings().SetInt(IndexKey(), next);
    }
    // Runs even when nothing was switched, so an offer that has lost its candidates is hidden here
    // too.
    Setup();
}

void SquadOfferUI::Buy() {
    if (!bundleInfo) return;
    if (ShopManager* shop = ShopManager::Instance()) shop->BuyProduct(bundleInfo);
}

}  // namespace Tovarin
