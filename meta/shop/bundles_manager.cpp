/*
 * Finds the scene's bundle manager, keeps it in a registry for later calls, and looks bundles up
 * by name.
 */
#include "meta/shop/bundles_manager.h"

#include "engine/core/scene.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

BundlesManager* BundlesManager::Instance() {
    using Registry = engine::PlayerRegistry<BundlesManager>;
    if (BundlesManager* cached = Registry::Get()) return cached;
    BundlesManager* found = engine::FindObjectOfType<BundlesManager>();
    // A null result does not count as cached, so the next call searches again.
    Registry::Set(found);
    return found;
}

BundleInfoPtr BundlesManager::Find(const std::string& name) const {
    // Null entries are skipped; the first match wins.
    for (const BundleInfoPtr& bundle : bundles)
        if (bundle && bundle->name == name) return bundle;
    return nullptr;
}

}  // namespace Tovarin
