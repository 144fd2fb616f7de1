#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tovarin {

class ArmyFieldAbility;
class InventoryAbility;
class InventoryManager;

// A squad moving between the field and the inventory changes two documents ("/army.json" and
// "/inventory.json"), each replaced atomically but not together. The editor orders the two writes so that
// a crash between them leaves a duplicate, never a loss: into the field, the field is written first; out
// of it, the inventory first. Before the first write the move is noted in the stored settings and the
// note is cleared after the second; the next load finishes a noted move that only one document saw,
// which removes the duplicate.
struct PendingArmyMove {
    int cell = -1;         // the field cell, in cell order
    std::string cellName;  // what the cell holds after the move ("" = empty)
    int cellLevel = 0;
    std::string squadName;  // the inventory squad that moves in or out
    int squadLevel = 0;
    int inventoryBefore = 0;  // how many of it the inventory held before the move
    int inventoryAfter = 0;   // ... and after

    bool operator==(const PendingArmyMove&) const = default;
};

class ArmyMoveJournal {
  public:
    static constexpr const char* kKey = "ArmyEditPendingMove";

    static void Begin(const PendingArmyMove& move);
    static void Clear();
    // The noted move; a garbled note is logged and dropped.
    static std::optional<PendingArmyMove> Read();

    static std::string Format(const PendingArmyMove& move);
    static std::optional<PendingArmyMove> Parse(std::string_view text);

    // Finishes a noted move that only one of the two documents saw, saving the document that missed it,
    // then drops the note. True when something was changed.
    static bool Recover(ArmyFieldAbility& field, InventoryAbility& inventory, InventoryManager* manager);
};

}  // namespace Tovarin
