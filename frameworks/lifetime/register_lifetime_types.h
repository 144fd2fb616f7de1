#pragma once

namespace Tovarin::LifetimeManagement {

// Registers this library's lifecycle types. Call before the registry is first used; repeating it is
// harmless.
void RegisterLifetimeTypes();

}  // namespace Tovarin::LifetimeManagement
