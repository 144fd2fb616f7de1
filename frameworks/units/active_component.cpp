/*
 * Turns a list of activators into a single hold on one ability: while the list is empty the
 * component is a deactivator of the ability, otherwise it is not. Binding makes it an observer, so
 * initialization applies the current state and disposal empties the list.
 */
#include "frameworks/units/active_component.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/util/internal_list_extensions.h"

namespace Tovarin::UnitFramework {

using LifetimeManagement::InternalListExtensions;
using LifetimeManagement::Lifetime;

ActiveComponent::~ActiveComponent() {
    // Harmless after OnDestroy, because the first Unbind leaves no ability to release.
    Unbind();
}

// Gone while its ability lives on: it must neither keep holding the ability off nor stay its observer.
void ActiveComponent::OnDestroy() {
    Unbind();
}

void ActiveComponent::Unbind() {
    IActiveAbility* bound = ability.get();
    // Cleared before the observer is removed, so a call that comes back into this component finds
    // nothing bound.
    ability = InterfaceRef<IActiveAbility>();
    if (!bound) return;
    Lifetime::RemoveObserver<IActiveAbility>(bound, this, false);
    // Done by hand because the observer leaves without a disposal notice, which would otherwise
    // release the hold.
    bound->RemoveDeactivator(this);
}

void ActiveComponent::SetAbility(IActiveAbility* value) {
    IActiveAbility* old = ability.get();
    if (old == value) return;
    // The forced notice runs OnDisposed, so the old ability is released and its activators do not
    // carry over to the new one.
    if (old) Lifetime::RemoveObserver<IActiveAbility>(old, this, true);
    ability = value;
    if (!value) return;
    Lifetime::AddObserver<IActiveAbility>(value, this, true);
    // An ability not yet initialized is handled later by OnInitialized. Applying the state twice
    // is harmless, as a deactivator is kept once.
    if (value->IsLifetimeInitialized()) UpdateState();
}

void ActiveComponent::UpdateState() {
    IActiveAbility* bound = ability.get();
    if (!bound) return;
    if (activators.empty()) {
        bound->AddDeactivator(this);
    } else {
        bound->RemoveDeactivator(this);
    }
}

void ActiveComponent::AddActivator(engine::Object* activator) {
    if (!activator ||
        !InternalListExtensions::AddUniqueByID(activators, engine::Ref<engine::Object>(activator)))
        return;
    // Comes before the event, so handlers see the ability in its new state.
    UpdateState();
    ActivatorAdded.Invoke(this, activator);
}

bool ActiveComponent::RemoveActivator(engine::Object* activator) {
    if (!activator || !InternalListExtensions::RemoveByID(activators, engine::Ref<engine::Object>(activator)))
        return false;
    UpdateState();
    ActivatorRemoved.Invoke(this, activator);
    return true;
}

void ActiveComponent::OnInitialized(IActiveAbility* initialized) {
    if (ability.Is(initialized)) UpdateState();
}

void ActiveComponent::OnDisposed(IActiveAbility* disposed) {
    // Clears silently: ActivatorRemoved is not raised for the activators dropped here.
    activators.clear();
    disposed->RemoveDeactivator(this);
}

}  // namespace Tovarin::UnitFramework
