#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/units/i_ability_base.h"
#include "frameworks/units/i_ability_component.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin::UnitFramework {

// Holds one active ability off while it has no activator. Activators are engine objects, unique by
// instance id. It observes its ability: each initialization starts held off (it adds itself as
// deactivator), each disposal drops every activator, so a pooled unit starts over at every pick.
class ActiveComponent : public engine::Behaviour,
                        public IAbilityComponent,
                        public LifetimeManagement::ILifetimeObserver<IActiveAbility> {
  public:
    ~ActiveComponent() override;

    // Raised with the component and the activator.
    engine::Event<ActiveComponent*, engine::Object*> ActivatorAdded;
    engine::Event<ActiveComponent*, engine::Object*> ActivatorRemoved;

    IActiveAbility* Ability() const { return ability.get(); }
    // Binds the component: the old ability hears it leave (with a forced disposal notice), the new one
    // gets it as observer with cached events, and its state is brought up to date.
    void SetAbility(IActiveAbility* value);

    // A copy of the activators.
    std::vector<engine::Ref<engine::Object>> Activators() const { return activators; }
    int ActivatorsCount() const { return static_cast<int>(activators.size()); }

    // Nothing happens when an activator with the same instance id is there.
    void AddActivator(engine::Object* activator);
    // Removes the first activator with the same instance id; true when there was one.
    bool RemoveActivator(engine::Object* activator);

    void OnInitialized(IActiveAbility* initialized) override;
    void OnDisposed(IActiveAbility* disposed) override;

  protected:
    void OnDestroy() override;

  private:
    void UpdateState();
    void Unbind();

    InterfaceRef<IActiveAbility> ability;
    std::vector<engine::Ref<engine::Object>> activators;
};

}  // namespace Tovarin::UnitFramework
