#pragma once

namespace engine {
class StateBehaviourRegistry;
}

namespace Tovarin {

// The lifecycle types of the war and the game states, and their screen-graph behaviours in the global
// behaviour registry. Registers what they build on (camera, movement, combat) too. Call at boot.
void RegisterBattleFlowTypes();
// "GameStateUI" and "ArmyControlLocker".
void RegisterWarScreenGraphBehaviours(engine::StateBehaviourRegistry& registry);

}  // namespace Tovarin
