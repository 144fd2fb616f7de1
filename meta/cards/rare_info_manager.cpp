/*
 * Finds the rarity table's manager through a per-game cache and hands out its entries with a
 * bounds check.
 */
#include "meta/cards/rare_info_manager.h"

#include <stdexcept>

#include "engine/core/scene.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

RareInfoManager* RareInfoManager::Instance() {
    using Registry = engine::PlayerRegistry<RareInfoManager>;
    if (RareInfoManager* cached = Registry::Get()) return cached;
    RareInfoManager* found = engine::FindObjectOfType<RareInfoManager>();
    // A failed search stores null, so the next call searches again.
    Registry::Set(found);
    return found;
}

const RareInfoManager::Rare& RareInfoManager::GetRare(int rare) const {
    if (rare < 0 || static_cast<size_t>(rare) >= rares.size())
        throw std::out_of_range("GetRare: no rarity " + std::to_string(rare));
    return rares[static_cast<size_t>(rare)];
}

}  // namespace Tovarin
