#include "frameworks/lifetime/delegate_tree.h"

namespace Tovarin::LifetimeManagement {

// On initialization observers hear before perceivers; on disposal perceivers and the type-level
// callbacks come first. Base types are walked nearest first, then the interfaces.

void DelegateTreeBase::InvokeInitialized(ILifetime* lifetime) {
    ListBase().Add(lifetime);
    NotifyObserversInitialized(lifetime);
    NotifyInstanceInitialized(lifetime);
    NotifyPerceiversInitialized(lifetime);
    NotifyTypeInitialized(lifetime);
    for (DelegateTreeBase* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        ancestor->InvokeInitializedSilent(lifetime);
        ancestor->NotifyTypeInitialized(lifetime);
    }
    for (DelegateTreeBase* node : interfaces) {
        node->InvokeInitializedSilent(lifetime);
        node->NotifyTypeInitialized(lifetime);
    }
    for (DelegateTreeBase* node : autoPerceive) node->AddPerceiverObject(lifetime);
}

void DelegateTreeBase::InvokeInitializedSilent(ILifetime* lifetime) {
    NotifyObserversInitialized(lifetime);
    NotifyInstanceInitialized(lifetime);
    NotifyPerceiversInitialized(lifetime);
}

void DelegateTreeBase::InvokeDisposed(ILifetime* lifetime) {
    ListBase().Remove(lifetime);
    NotifyPerceiversDisposed(lifetime);
    NotifyTypeDisposed(lifetime);
    NotifyObserversDisposed(lifetime);
    NotifyInstanceDisposed(lifetime);
    for (DelegateTreeBase* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        ancestor->InvokeDisposedSilent(lifetime);
        ancestor->NotifyTypeDisposed(lifetime);
    }
    for (DelegateTreeBase* node : interfaces) {
        node->InvokeDisposedSilent(lifetime);
        node->NotifyTypeDisposed(lifetime);
    }
    for (DelegateTreeBase* node : autoPerceive) node->RemovePerceiverObject(lifetime);
    for (DelegateTreeBase* node : observableInstancesTrees) node->RemoveObserverObject(lifetime);
}

void DelegateTreeBase::InvokeDisposedSilent(ILifetime* lifetime) {
    NotifyObserversDisposed(lifetime);
    NotifyInstanceDisposed(lifetime);
    NotifyPerceiversDisposed(lifetime);
}

void DelegateTreeBase::InvokeDestroyed(ILifetime* lifetime) {
    if (lifetime->IsLifetimeInitialized()) throw std::logic_error("");
    DropEverywhere(lifetime);
}

void DelegateTreeBase::Forget(ILifetime* lifetime) {
    ListBase().Remove(lifetime);
    // Perceivers keep what they heard come alive; a pointer they keep would soon name a new object.
    const std::uint64_t serial = KeyOf(lifetime);
    NotifyPerceiversFreed(serial);
    for (DelegateTreeBase* ancestor = parent; ancestor; ancestor = ancestor->parent)
        ancestor->NotifyPerceiversFreed(serial);
    for (DelegateTreeBase* node : interfaces) node->NotifyPerceiversFreed(serial);
    DropEverywhere(lifetime);
}

void DelegateTreeBase::DropEverywhere(ILifetime* lifetime) {
    // Registrations made over a base type or an interface name the object too; none may outlive it,
    // since the object's memory goes next.
    DropInstance(lifetime);
    for (DelegateTreeBase* ancestor = parent; ancestor; ancestor = ancestor->parent)
        ancestor->DropInstance(lifetime);
    for (DelegateTreeBase* node : interfaces) node->DropInstance(lifetime);
}

}  // namespace Tovarin::LifetimeManagement
