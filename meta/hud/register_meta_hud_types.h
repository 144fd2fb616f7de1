#pragma once

#include "engine/anim/state_behaviour_registry.h"

namespace Tovarin {

// Registers the main screen's frame: the screen-graph behaviour "CanvasPageSelector" in the engine's
// behaviour registry (repeating it is harmless), and the hero health bars' lifecycle types.
void RegisterMetaHudTypes();

// Only the screen-graph behaviours, into the given registry.
void RegisterHudScreenGraphBehaviours(engine::StateBehaviourRegistry& registry);

}  // namespace Tovarin
