/*
 * Enters ConnectionChecker, paired with LifetimeBehaviour, in the lifetime framework's type
 * registration, with no condition and no state.
 */
#include "shell/boot/register_boot_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/boot/connection_checker.h"

namespace Tovarin {

void RegisterBootTypes() {
    LifetimeManagement::Lifetime::RegisterType<ConnectionChecker, LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
