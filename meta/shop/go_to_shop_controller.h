#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/shop/can_transition_to_shop_state_behaviour.h"

namespace Tovarin {

// Shows the shop's entry points (`enableObjects`) only while a screen that allows opening the shop is
// current: the first announced state behaviour shows them, the last one leaving hides them.
class GoToShopController : public LifetimeManagement::LifetimeBehaviour,
                           public LifetimeManagement::ILifetimePerceiver<CanTransitionToShopStateBehaviour> {
  public:
    // ---- editor values ----
    std::vector<engine::Ref<engine::GameObject>> enableObjects;

    // ---- state ----
    std::vector<CanTransitionToShopStateBehaviour*> behaviours;

  private:
    // The serial of each entry of `behaviours`: all a freed one can still be known by.
    std::vector<std::uint64_t> serials;

  public:
    void OnInitialized(CanTransitionToShopStateBehaviour* initialized) override;
    void OnDisposed(CanTransitionToShopStateBehaviour* disposed) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;

  private:
    void Remove(size_t at);
    void Show(bool shown);
};

}  // namespace Tovarin
