#include "meta/cards/rare_info_manager.h"

#include <stdexcept>

#include "engine/core/scene.h"

namespace Tovarin {

RareInfoManager* RareInfoManager::Instance() {
    if (RareInfoManager* cached = _instance.get()) return cached;
    _instance = engine::FindObjectOfType<RareInfoManager>();
    return _instance.get();
}

const RareInfoManager::Rare& RareInfoManager::GetRare(int rare) const {
    if (rare < 0 || static_cast<size_t>(rare) >= rares.size())
        throw std::out_of_range("GetRare: no rarity " + std::to_string(rare));
    return rares[static_cast<size_t>(rare)];
}

}  // namespace Tovarin
