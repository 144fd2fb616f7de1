#pragma once

namespace Tovarin {

// Registers the battle-setup editor's lifecycle types and what they build on; call at boot and in tests.
void RegisterMetaEditorTypes();

// Sets the editor's seams: inventory tiles from the inventory manager's template, and the finishing of an
// army move a crash interrupted, run when the inventory loads.
void InstallArmyEditorHooks();

}  // namespace Tovarin
