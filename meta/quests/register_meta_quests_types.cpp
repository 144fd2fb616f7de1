/*
 * Registers the quest module's types with the unit and lifetime frameworks, together with the
 * interfaces under which they are to be found. The other modules' registrations run first, then
 * the quest unit and its abilities, and last the window, view, button and manager components. A
 * new condition or quest component needs its line here as well as its class.
 */
#include "meta/quests/register_meta_quests_types.h"

#include "battle/combat/register_battle_combat_types.h"
#include "battle/flow/register_battle_flow_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/campaign/register_meta_campaign_types.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/lootbox/register_meta_lootbox_types.h"
#include "meta/mine/register_meta_mine_types.h"
#include "meta/quests/daily_quest_conditions.h"
#include "meta/quests/daily_quests_manager.h"
#include "meta/quests/daily_quests_notifications.h"
#include "meta/quests/daily_quests_window.h"

namespace Tovarin {

void RegisterMetaQuestsTypes() {
    using LifetimeManagement::ILifetimeObserver;
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    using UnitFramework::RegisterAbilityType;

    RegisterBattleCombatTypes();
    RegisterBattleFlowTypes();
    RegisterMetaCampaignTypes();
    RegisterMetaEditorTypes();
    RegisterMetaLootboxTypes();
    RegisterMetaMineTypes();
    UnitFramework::RegisterUnitType<DailyQuest>();
    // The two ability bases are registered ahead of the concrete types that name them. Conditions
    // and lockers are separate abilities, since a quest can carry one of each.
    RegisterAbilityType<DailyQuestCondition>();
    RegisterAbilityType<DailyQuestLocker>();
    RegisterAbilityType<PreviousDailyQuestLocker, DailyQuestLocker>();
    RegisterAbilityType<CompleteLevelQuest, DailyQuestCondition, ILifetimePerceiver<LevelsManager>>();
    RegisterAbilityType<UpgradeArmyQuest, DailyQuestCondition, ILifetimePerceiver<SquadInfoUI>>();
    RegisterAbilityType<OpenChestsRewardQuest, DailyQuestCondition, ILifetimePerceiver<LootBox>>();
    RegisterAbilityType<EarnChestRewardQuest, DailyQuestCondition, ILifetimePerceiver<PassiveReward>>();
    // Kill quests list two perceiver interfaces, for HealthAbility and for WarManager; the other
    // conditions list one each.
    RegisterAbilityType<SlayArmyDailyQuest, DailyQuestCondition, ILifetimePerceiver<HealthAbility>,
                        ILifetimePerceiver<WarManager>>();
    Lifetime::RegisterType<DailyQuestsManager, LifetimeBehaviour, ILifetimePerceiver<DailyQuest>>();
    Lifetime::RegisterType<DailyQuestsWindow, LifetimeBehaviour, ILifetimePerceiver<DailyQuest>>();
    // The row is registered as an observer where the window and manager are perceivers: it is
    // bound to one quest, while they deal with quests in general.
    Lifetime::RegisterType<DailyQuestView, LifetimeBehaviour, ILifetimeObserver<DailyQuest>>();
    // The button lists no quest interface, as it declares no quest callbacks and does its work in
    // OnUpdate.
    Lifetime::RegisterType<DailyQuestButton, LifetimeBehaviour>();
    Lifetime::RegisterType<DailyQuestNotificationView, LifetimeBehaviour>();
    Lifetime::RegisterType<DailyQuestsNotificationsManager, LifetimeBehaviour, ILifetimePerceiver<DailyQuest>,
                           ILifetimePerceiver<LevelsManager>>();
}

}  // namespace Tovarin
