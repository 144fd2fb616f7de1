/*
 * Tells the lifetime system which components the rating page and its menu button are notified
 * about, after registering the types of the modules they build on.
 */
#include "meta/rateus/register_meta_rateus_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/campaign/register_meta_campaign_types.h"
#include "meta/rateus/rate_us_button.h"
#include "meta/rateus/rate_us_page.h"
#include "shell/config/register_config_lifetime_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

void RegisterMetaRateUsTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterMetaBattlefieldTypes();
    RegisterMetaCampaignTypes();
    RegisterConfigLifetimeTypes();
    RegisterShellUiTypes();
    // The page perceives both the configuration and the end-battle button; the menu button
    // perceives just the page, so its cues come through that.
    Lifetime::RegisterType<RateUsPage, LifetimeBehaviour, ILifetimePerceiver<ConfigLoader>,
                           ILifetimePerceiver<EndBattleButton>>();
    Lifetime::RegisterType<RateUsButton, LifetimeBehaviour, ILifetimePerceiver<RateUsPage>>();
}

}  // namespace Tovarin
