/*
 * Registers MissionsManager with ArmySetupSource as its lifetime base, after running the campaign
 * registration that supplies the types the missions build on.
 */
#include "meta/missions/register_meta_missions_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/campaign/register_meta_campaign_types.h"
#include "meta/missions/missions_manager.h"

namespace Tovarin {

void RegisterMetaMissionsTypes() {
    using LifetimeManagement::Lifetime;

    RegisterMetaCampaignTypes();
    Lifetime::RegisterType<MissionsManager, ArmySetupSource>();
}

}  // namespace Tovarin
