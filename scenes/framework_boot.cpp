#include "scenes/framework_boot.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/clock/game_time_controller.h"
#include "shell/config/register_config_lifetime_types.h"

namespace Tovarin::Scenes {

void RegisterAllTypes() {
    LifetimeManagement::RegisterLifetimeTypes();
    RegisterConfigLifetimeTypes();
}

void BootFramework() {
    LifetimeManagement::Lifetime::InitializeOnLoad();
    TimeManagement::TimeManager::Instance();
    GameTimeController::CreateInstance();
    // The trusted clock starts its first fetch as soon as it exists.
    CloudTimeManager::Instance();
}

}  // namespace Tovarin::Scenes
