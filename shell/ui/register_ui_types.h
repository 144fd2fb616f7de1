#pragma once

#include "engine/anim/state_behaviour_registry.h"

namespace Tovarin {

// Registers the screen types of this folder: the lifecycle types (before the registry is first used;
// repeating it is harmless) and the screen-graph behaviours "UINode" and "TimeScaleNode" in the
// engine's behaviour registry.
void RegisterShellUiTypes();

// Only the screen-graph behaviours, into the given registry.
void RegisterScreenGraphBehaviours(engine::StateBehaviourRegistry& registry);

}  // namespace Tovarin
