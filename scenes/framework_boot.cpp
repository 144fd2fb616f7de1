/*
 * Start-up work in two independent steps: RegisterAllTypes runs the type registration of each
 * listed module, and BootFramework starts the framework systems and clocks. Neither calls the
 * other, so their order is up to the caller. The calls run one after another, and no result is
 * checked.
 */
#include "scenes/framework_boot.h"

#include "battle/camera/register_battle_camera_types.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/effects/register_battle_effects_types.h"
#include "battle/feedback/register_battle_feedback_types.h"
#include "battle/heroes/register_battle_heroes_types.h"
#include "battle/movement/register_battle_movement_types.h"
#include "battle/styles/register_battle_styles_types.h"
#include "battle/team/register_battle_team_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/analytics/register_meta_analytics_types.h"
#include "meta/arena/register_meta_arena_page_types.h"
#include "meta/arena/register_meta_arena_types.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/campaign/register_meta_campaign_types.h"
#include "meta/collection/register_meta_collection_types.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/heroes/register_meta_heroes_types.h"
#include "meta/hud/register_meta_hud_types.h"
#include "meta/lootbox/register_meta_lootbox_types.h"
#include "meta/mine/register_meta_mine_types.h"
#include "meta/missions/register_meta_missions_types.h"
#include "meta/quests/register_meta_quests_types.h"
#include "meta/rateus/register_meta_rateus_types.h"
#include "meta/shop/register_meta_shop_types.h"
#include "meta/shop/register_shop_page_types.h"
#include "meta/trophyroad/register_meta_trophyroad_types.h"
#include "meta/tutorial/register_meta_tutorial_types.h"
#include "meta/vip/register_meta_vip_types.h"
#include "meta/wallet/register_meta_wallet_types.h"
#include "publisher/ads/register_ads_types.h"
#include "shell/audio/register_audio_lifetime_types.h"
#include "shell/boot/register_boot_types.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/clock/game_time_controller.h"
#include "shell/config/register_config_lifetime_types.h"
#include "shell/levels/register_levels_lifetime_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin::Scenes {

// Goes from the frameworks through shell, battle and meta to the publisher's ads. The list is
// written by hand: a new group needs its include above and its call here, because nothing in this
// function finds groups by itself. There is no guard in it against being run twice.
void RegisterAllTypes() {
    LifetimeManagement::RegisterLifetimeTypes();
    UnitFramework::RegisterUnitFrameworkTypes();
    RegisterConfigLifetimeTypes();
    RegisterLevelsLifetimeTypes();
    RegisterBootTypes();
    RegisterShellUiTypes();
    RegisterAudioLifetimeTypes();
    // Each battle registration also registers the battle types it stands on.
    RegisterBattleEffectsTypes();
    RegisterBattleHeroesTypes();
    RegisterBattleMovementTypes();
    RegisterBattleCameraTypes();
    RegisterBattleAttackTypes();
    RegisterBattleFeedbackTypes();
    RegisterBattleStylesTypes();
    RegisterBattleTeamTypes();
    // The wallet registers the army, the war and the squad model below it.
    RegisterMetaWalletTypes();
    RegisterMetaBattlefieldTypes();
    RegisterMetaCampaignTypes();
    RegisterMetaEditorTypes();
    RegisterMetaCollectionTypes();
    RegisterMetaHeroesTypes();
    RegisterMetaHudTypes();
    // The shop has two registrations, this one and the page's on the next line.
    RegisterMetaShopTypes();
    RegisterShopPageTypes();
    RegisterMetaLootboxTypes();
    RegisterMetaMineTypes();
    RegisterMetaQuestsTypes();
    // The arena is split as well, but its page types are registered near the end of the list,
    // after analytics.
    RegisterMetaArenaTypes();
    RegisterMetaMissionsTypes();
    RegisterMetaTutorialTypes();
    RegisterMetaVipTypes();
    RegisterMetaTrophyroadTypes();
    RegisterMetaRateUsTypes();
    RegisterMetaAnalyticsTypes();
    RegisterMetaArenaPageTypes();
    RegisterPublisherAdsTypes();
}

// Runs the lifetime hook first, then the passive and active ability systems, and the clocks last.
void BootFramework() {
    LifetimeManagement::Lifetime::InitializeOnLoad();
    UnitFramework::PassiveSystem::InitializeOnLoad();
    UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    // Called for its effect, with the result dropped: asking for the instance here means the
    // manager is there before the two calls that follow.
    TimeManagement::TimeManager::Instance();
    GameTimeController::CreateInstance();
    // The trusted clock starts its first fetch as soon as it exists.
    CloudTimeManager::Instance();
}

}  // namespace Tovarin::Scenes
