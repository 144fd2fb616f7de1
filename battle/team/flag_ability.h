#pragma once

#include <vector>

#include "battle/abilities/i_rally_flag.h"
#include "battle/flow/war_manager.h"
#include "battle/team/i_vip_subscription.h"
#include "battle/team/team_ability.h"
#include "battle/world/character.h"
#include "engine/core/event.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin {

// The rally flag of the player's team: shown from war start to its end, moved by a short tap on the
// field, and sending reinforcements from the flag. `reloadTime` earns one more reinforcement,
// `reloadAccumulateTime` spaces two spawns; each war starts with two ready and both timers full.
class FlagAbility : public TeamAbility,
                    public virtual IRallyFlag,
                    public LifetimeManagement::ILifetimeObserver<Character>,
                    public LifetimeManagement::ILifetimePerceiver<IVipSubscription> {
  public:
    // Longest press, in unscaled seconds, that still counts as a tap (a longer one drags the camera).
    static constexpr float kTapTime = 0.175f;
    static constexpr int kWarriorsAtStart = 2;

    engine::Event<FlagAbility*> FlagSetUp;

    // ---- editor values ----
    engine::Template warrior;
    engine::Template vipWarrior;
    // Collider layers on which a tap does not place the flag.
    int targetLayer = 0;
    engine::Ref<engine::Transform> flag;
    float reloadAccumulateTime = 0;

    // The pointer is held down.
    bool isActive = false;
    float tapDelayCheck = 0;
    bool isVip = false;
    std::vector<engine::Ref<Character>> warriors;
    int warriorsAccumulated = 0;
    float currentReloadTimeAccumulate = 0;

    void PassiveAct() override;
    void UseAbility() override;
    virtual float NormalizedAccumulateCooldown() const;

    // Moves the flag to the field point under the pointer; false when the tap does not count.
    bool SetupFlag();
    void SpawnWarrior();
    void AccumulateWarriors();
    void DisableFlag();

    // ---- IRallyFlag ----
    engine::Vector3 FlagPosition() const override;
    void SetFlagPosition(engine::Vector3 position) override;

    void OnInitialized(Character* initialized) override;
    void OnDisposed(Character* disposed) override;
    void OnInitialized(IVipSubscription* initialized) override;
    void OnDisposed(IVipSubscription* disposed) override;

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    void OnBattleStart(WarManager* war);
    void OnBattleEnd(WarManager* war, const CharactersGroup* winner);
    void OnBattleCancel(WarManager* war);
    void ShowFlag(bool shown);

    engine::Ref<WarManager> subscribedWar;
    UnitFramework::InterfaceRef<IVipSubscription> subscription;
};

}  // namespace Tovarin
