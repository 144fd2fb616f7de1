#include "meta/cards/cards_manager.h"

#include "engine/core/scene.h"

namespace Tovarin {

CardsManager* CardsManager::Instance() {
    if (CardsManager* cached = _instance.get()) return cached;
    _instance = engine::FindObjectOfType<CardsManager>();
    return _instance.get();
}

}  // namespace Tovarin
