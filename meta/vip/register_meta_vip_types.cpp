/*
 * Registers the VIP and ad-offer types with the unit and lifetime frameworks, each with the bases
 * and interfaces it is known by. One call to RegisterMetaVipTypes first registers the battle team,
 * loot box, shop page and shell UI types, then the VIP unit with its ability, and then the
 * screens.
 */
#include "meta/vip/register_meta_vip_types.h"

#include "battle/team/register_battle_team_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/lootbox/register_meta_lootbox_types.h"
#include "meta/shop/register_shop_page_types.h"
#include "meta/vip/no_ads_button.h"
#include "meta/vip/no_ads_popup.h"
#include "meta/vip/restore_purchases_button.h"
#include "meta/vip/vip_daily_bonus.h"
#include "meta/vip/vip_daily_bonus_panel.h"
#include "meta/vip/vip_subscription.h"
#include "meta/vip/vip_subscription_panel.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

void RegisterMetaVipTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleTeamTypes();
    RegisterMetaLootboxTypes();
    RegisterShopPageTypes();
    RegisterShellUiTypes();
    UnitFramework::RegisterUnitType<VIPSubscription, UnitFramework::Unit<VIPSubscription>, IVipSubscription,
                                    IVipStatus>();
    UnitFramework::RegisterAbilityType<VIPDailyBonus>();
    // The perceiver of the daily bonus is listed for both the panel and the button, whose
    // OnInitialized and OnDisposed take that ability.
    Lifetime::RegisterType<VIPDailyBonusPanel, UIPanel, ILifetimePerceiver<VIPDailyBonus>>();
    Lifetime::RegisterType<VIPDailyBonusButton, LifetimeBehaviour, ILifetimePerceiver<VIPDailyBonus>>();
    Lifetime::RegisterType<VIPSubscriptionPanel, LifetimeBehaviour, ILifetimePerceiver<VIPSubscription>>();
    Lifetime::RegisterType<VIPSubscriptionShopPanel, LifetimeBehaviour,
                           ILifetimePerceiver<VIPSubscription>>();
    // INoAdsOffer is the offer interface the popup implements; the two buttons below list only
    // their lifetime base.
    Lifetime::RegisterType<NoAdsPopup, LifetimeBehaviour, INoAdsOffer>();
    Lifetime::RegisterType<NoAdsButton, LifetimeBehaviour>();
    Lifetime::RegisterType<RestorePurchasesButton, LifetimeBehaviour>();
}

}  // namespace Tovarin
