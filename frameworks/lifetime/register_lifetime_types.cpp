/*
 * Registers the two lifecycle interfaces and then the behaviour that names both, so each of them
 * also has a registration of its own.
 */
#include "frameworks/lifetime/register_lifetime_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin::LifetimeManagement {

void RegisterLifetimeTypes() {
    Lifetime::RegisterInterface<ILifetime>();
    Lifetime::RegisterInterface<ILifetimePoolable>();
    Lifetime::RegisterType<LifetimeBehaviour, engine::Behaviour, ILifetime, ILifetimePoolable>();
}

}  // namespace Tovarin::LifetimeManagement
