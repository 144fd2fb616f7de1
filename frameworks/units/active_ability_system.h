#pragma once

#include <unordered_map>

#include "engine/core/object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/active_component.h"
#include "frameworks/units/i_active_ability.h"

namespace Tovarin::UnitFramework {

// Makes every active ability off by default: each gets an ActiveComponent on its object, which holds it
// off until something adds an activator and again once the last one is removed. Each game has its own;
// it runs from the game's load hook until it is disposed (application end); activator changes are ignored
// outside that time.
class ActiveAbilitySystem : public LifetimeManagement::LifetimeBehaviour,
                            public LifetimeManagement::ILifetimePerceiver<IActiveAbility> {
  public:
    // The load hook: unless a system exists or no game runs, starts running, makes the persistent
    // object "ActiveAbilitySystem" and logs "Active ability system initialized".
    static void InitializeOnLoad();
    // Null while not running; otherwise the system, made when missing.
    static ActiveAbilitySystem* Instance();
    // The current game's; false before its load hook and without a game.
    static bool IsRunning();

    // Finds or makes the ability's component and adds the activator; ignored while not running.
    static void AddActivator(IActiveAbility* ability, engine::Object* activator);
    // False while not running; otherwise finds or makes the component and removes the activator.
    static bool RemoveActivator(IActiveAbility* ability, engine::Object* activator);

    // The ability's component, found on its object or added there; null (and a logged error) for an
    // ability that is not an engine component.
    ActiveComponent* GetActiveComponent(IActiveAbility* ability);

    void OnInitialized(IActiveAbility* ability) override;
    void OnDisposed(IActiveAbility*) override {}

  protected:
    void Construct() override;
    void Dispose() override;

  private:
    ActiveComponent* CreateActiveComponent(IActiveAbility* ability);

    // Keyed by the ability's instance id, which is never reused.
    std::unordered_map<engine::InstanceId, engine::Ref<ActiveComponent>> activeComponents;
};

}  // namespace Tovarin::UnitFramework
