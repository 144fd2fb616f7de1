#pragma once

#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/save/save_sources.h"

namespace Tovarin {

// Turns cards into squads and heroes. For now it keeps the card-shop ladder position, which the wallet
// loads from the main save and the main save reads back.
class CardsManager : public LifetimeManagement::LifetimeBehaviour, public ICardCounter {
  public:
    // The manager in the loaded scenes, found by type and cached; looked up again once the cached one is
    // gone. Null while there is none.
    static CardsManager* Instance();

    // Card-shop purchases so far.
    int boughtCardCount = 0;

    int BoughtCardCount() const override { return boughtCardCount; }

  private:
    static inline engine::Ref<CardsManager> _instance;
};

}  // namespace Tovarin
