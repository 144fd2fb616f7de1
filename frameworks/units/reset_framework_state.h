#pragma once

namespace Tovarin::UnitFramework {

// The frameworks back to the state before first use: the lifetime registry, the frame driver, the object
// pool and the ability systems. For tests, benchmarks and sandboxes that build one world after another
// (while no Player runs).
void ResetFrameworkState();

}  // namespace Tovarin::UnitFramework
