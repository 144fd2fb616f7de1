#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

// Every bundle of the game, in content order: the list the hero-card search runs over.
class BundlesManager : public engine::Behaviour {
  public:
    static BundlesManager* Instance();

    std::vector<BundleInfoPtr> bundles;

    // The bundle of that name, or null.
    BundleInfoPtr Find(const std::string& name) const;
};

}  // namespace Tovarin
