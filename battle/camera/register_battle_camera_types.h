#pragma once

namespace Tovarin {

// Registers the camera's lifecycle types (the camera unit and its two abilities) and those of the
// frameworks below. Call before the registry is first used; repeating it is harmless.
void RegisterBattleCameraTypes();

}  // namespace Tovarin
