/*
 * Enters the downloader under ContentLoader and ILifetime, and the level loader under
 * LifetimeBehaviour. The level test fixture calls this for each test, after the framework's own
 * registration, so it must tolerate being repeated.
 */
#include "shell/levels/register_levels_lifetime_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/levels/google_sheet_loader.h"
#include "shell/levels/levels_loader.h"

namespace Tovarin {

void RegisterLevelsLifetimeTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    Lifetime::RegisterType<GoogleSheetLoader, ContentLoader, ILifetime>();
    Lifetime::RegisterType<LevelsLoader, LifetimeBehaviour>();
}

}  // namespace Tovarin
