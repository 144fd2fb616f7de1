/*
 * Registers ConfigLoader together with engine::Behaviour and ILifetime in a single call, which is
 * all the setup this module does.
 */
#include "shell/config/register_config_lifetime_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "shell/config/config_loader.h"

namespace Tovarin {

void RegisterConfigLifetimeTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::Lifetime;
    Lifetime::RegisterType<ConfigLoader, engine::Behaviour, ILifetime>();
}

}  // namespace Tovarin
