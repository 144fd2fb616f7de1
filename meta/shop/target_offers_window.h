#pragma once

#include <vector>

#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

class BundleInfoUI;

// One entry of the target offers window: a bundle and the shop tile that sells it.
class OfferUI : public LifetimeManagement::LifetimeBehaviour {
  public:
    BundleInfoPtr bundle;
    engine::Ref<BundleInfoUI> targetBundleUI;
    engine::Ref<engine::Text> offerTitle;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> goToButton;

    // Opens the shop at the tile and highlights it.
    void OpenOffer();

  protected:
    void Construct() override;
};

// Opens when a hero lacks cards for an upgrade: lists the shop tiles selling the given bundles and jumps
// to the chosen one in the shop. Bundles without a tile, or whose tile is sold out, are left out.
class TargetOffersWindow : public engine::Behaviour {
  public:
    static constexpr const char* kTrigger = "TargetOffers";
    static constexpr const char* kTitleKey = "Not_enough_name";
    static constexpr const char* kShardsKey = "ShardsOfHero";

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Transform> offersContainer;
    engine::Template offerTemplate;
    std::vector<engine::Ref<OfferUI>> targetBundlesUI;

    // Lists the bundles in order. Entries left from an opening that never showed are dropped first.
    void Open(const std::vector<BundleInfoPtr>& bundles);
    // Lists the shop bundles selling the hero's cards (ShopManager::FindNearestProduct).
    void Open(const SquadInfoPtr& hero);

  protected:
    void OnDisable() override;

  private:
    void ClearEntries();
};

}  // namespace Tovarin
