/*
 * Registers the campaign's own lifecycle types after the battlefield, battle feedback and levels
 * groups, so whatever those register is in place first. MatchRewardsManager is registered together
 * with LifetimeBehaviour, the base whose Construct and Destroy it extends.
 */
#include "meta/campaign/register_meta_campaign_types.h"

#include "battle/feedback/register_battle_feedback_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/campaign/levels_manager.h"
#include "meta/campaign/match_rewards_manager.h"
#include "shell/levels/register_levels_lifetime_types.h"

namespace Tovarin {

void RegisterMetaCampaignTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterMetaBattlefieldTypes();
    RegisterBattleFeedbackTypes();
    RegisterLevelsLifetimeTypes();
    Lifetime::RegisterType<LevelsManager, ArmySetupSource>();
    Lifetime::RegisterType<MatchRewardsManager, LifetimeBehaviour>();
}

}  // namespace Tovarin
