#pragma once

#include "battle/combat/ballistic.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/editor/new_troops_effect_manager.h"

namespace Tovarin {

// The glowing object that flies to a granted squad's cell or towards the inventory.
class NewTroopsEffect : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr float kDestroyDelay = 0.3f;

    engine::Ref<Ballistic> ballistic;
    NewTroopsEffectManager::TroopsEffectData effectData;

    // Aims the flight from here to the entry's target; towards the inventory it flies straight.
    void SetEffect(const NewTroopsEffectManager::TroopsEffectData& data);
    void OnHit(Ballistic* flight);

  protected:
    void Construct() override;
    void Destroy() override;
};

}  // namespace Tovarin
