/*
 * Registers the two feedback systems with the lifetime registry, after running the attack and flow
 * registrations they build on.
 */
#include "battle/feedback/register_battle_feedback_types.h"

#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/feedback/crowd_particles_system.h"
#include "battle/feedback/money_particles_system.h"
#include "battle/flow/register_battle_flow_types.h"
#include "battle/flow/war_manager.h"
#include "frameworks/lifetime/lifetime.h"

namespace Tovarin {

void RegisterBattleFeedbackTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleAttackTypes();
    RegisterBattleFlowTypes();
    Lifetime::RegisterType<CrowdParticlesSystem, LifetimeBehaviour, ILifetimePerceiver<MeleeAttackAbility>>();
    // Two perceiver arguments: this system follows both the health abilities and the war manager,
    // the latter registered by RegisterBattleFlowTypes above.
    Lifetime::RegisterType<MoneyParticlesSystem, LifetimeBehaviour, ILifetimePerceiver<HealthAbility>,
                           ILifetimePerceiver<WarManager>>();
}

}  // namespace Tovarin
