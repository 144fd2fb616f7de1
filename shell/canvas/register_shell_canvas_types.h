#pragma once

namespace Tovarin {

// Registers the lifecycle types of the canvas kit (before the registry is first used; repeating it is
// harmless).
void RegisterShellCanvasTypes();

}  // namespace Tovarin
