#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin::UnitFramework {

// Calls PassiveAct of every active passive ability once per frame. It perceives every passive ability
// (so it hears of those already live when it starts) and follows their Activated and Deactivated events.
// An ability that becomes active during the frame's walk acts from the next frame; one held off during
// the walk is skipped at once. A PassiveAct that throws is logged and the others still act.
class PassiveSystem : public LifetimeManagement::LifetimeBehaviour,
                      public TimeManagement::IUpdatable,
                      public LifetimeManagement::ILifetimePerceiver<IPassiveAbility> {
  public:
    // The load hook: a persistent object "PassiveSystem" with the system, unless one is registered.
    static void InitializeOnLoad();
    // The current game's registered system, or null.
    static PassiveSystem* Instance();

    void OnUpdate() override;
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    void OnInitialized(IPassiveAbility* ability) override;
    void OnDisposed(IPassiveAbility* ability) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;

    int PassiveAbilitiesCount() const { return static_cast<int>(passiveAbilities.items.size()); }
    int ActiveAbilitiesCount() const { return static_cast<int>(activeAbilities.items.size()); }

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Entry {
        IPassiveAbility* ability;
        std::uint64_t serial;
    };
    // Insertion order with swap-back removal; membership in constant time. Keyed by lifetime serial, as
    // a freed ability's address may come back as a new one.
    struct AbilitySet {
        std::vector<Entry> items;
        std::unordered_map<std::uint64_t, size_t> index;
        // Counts removals, so a walk over a copy of items knows when it has to check membership.
        size_t removals = 0;
        bool Add(IPassiveAbility* ability);
        bool Remove(std::uint64_t serial);
        bool Contains(std::uint64_t serial) const { return index.count(serial) > 0; }
    };

    void OnAbilityActivated(IAbilityBase* ability);
    void OnAbilityDeactivated(IAbilityBase* ability);
    void Activate(IPassiveAbility* ability);

    AbilitySet passiveAbilities;
    AbilitySet activeAbilities;
    std::vector<Entry> abilitiesList;
};

}  // namespace Tovarin::UnitFramework
