/*
 * Registers the war manager and the game state controller with the lifetime registry, after the
 * world, movement and camera types, and then adds the factories that build page behaviours from
 * graph fields.
 */
#include "battle/flow/register_battle_flow_types.h"

#include "battle/camera/register_battle_camera_types.h"
#include "battle/flow/army_control_locker.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/game_state_ui.h"
#include "battle/flow/war_manager.h"
#include "battle/movement/register_battle_movement_types.h"
#include "battle/world/register_battle_world_types.h"
#include "engine/anim/state_behaviour_registry.h"
#include "frameworks/lifetime/lifetime.h"

namespace Tovarin {

void RegisterBattleFlowTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleWorldTypes();
    RegisterBattleMovementTypes();
    RegisterBattleCameraTypes();
    // Perceiving Character is what gets the manager's OnInitialized and OnDisposed called as
    // characters come and go, which keeps its two lists filled.
    Lifetime::RegisterType<WarManager, LifetimeBehaviour, ILifetimePerceiver<Character>>();
    Lifetime::RegisterType<GameStateController, LifetimeBehaviour>();
    RegisterWarScreenGraphBehaviours(engine::StateBehaviourRegistry::Instance());
}

void RegisterWarScreenGraphBehaviours(engine::StateBehaviourRegistry& registry) {
    // The key is the type name a graph uses; an exception from FromFields passes through the
    // factory to whoever builds the graph.
    registry.Register("GameStateUI",
                      [](const nlohmann::json& fields) { return GameStateUI::FromFields(fields); });
    registry.Register("ArmyControlLocker",
                      [](const nlohmann::json& fields) { return ArmyControlLocker::FromFields(fields); });
}

}  // namespace Tovarin
