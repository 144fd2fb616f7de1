#pragma once

#include <string>
#include <vector>

#include "battle/army/squad_info.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

// A timed offer selling one troop squad of a fixed rarity through its bundle. The type on offer is one of
// the troop types of exactly the rarity of the bundle's first product, kept in "SquadOffer_" + bundle name
// as an index into those candidates, in army order.
//
// An offer without candidates hides itself; with one candidate it keeps that one when switched; a stored
// index outside the candidates is drawn again and stored.
class SquadOfferUI : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kIndexKeyPrefix = "SquadOffer_";

    // ---- editor values ----
    BundleInfoPtr bundleInfo;
    SquadInfoPtr currentSquad;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> rareFrame;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> priceText;

    // ---- state ----
    int currentSquadIndex = 0;
    int rare = 0;
    std::vector<SquadInfoPtr> targetSquads;

    // Reads the candidates and the stored index and shows that type; the bundle now grants exactly it.
    void Setup();
    // Moves to another candidate, stores it and sets up again.
    void Switch();
    // Buys the offer's bundle through the shop.
    void Buy();

    std::string IndexKey() const;
    // The type on offer, or null while there is none.
    SquadInfoPtr OfferedSquad() const;

  protected:
    void Construct() override;

  private:
    void CollectCandidates();
};

}  // namespace Tovarin
