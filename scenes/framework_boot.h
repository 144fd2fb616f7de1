#pragma once

namespace Tovarin::Scenes {

// Registers the lifecycle types of every library, once per run, before the registry is first used.
void RegisterAllTypes();

// The load hooks of the framework services: the registry, the frame driver and the ability systems get
// their persistent objects before any scene object runs.
void BootFramework();

}  // namespace Tovarin::Scenes
