#pragma once

namespace Tovarin {

class InventoryManager;

// Registers the battle-setup editor's lifecycle types and what they build on; call at boot and in tests.
void RegisterMetaEditorTypes();

// Sets the editor's seams on the inventory manager: inventory tiles from its template, and the finishing of
// an army move a crash interrupted, run when the inventory loads.
void InstallArmyEditorHooks(InventoryManager& inventory);

}  // namespace Tovarin
