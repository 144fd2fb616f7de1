#pragma once

#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"

namespace Tovarin {

// Records what the cells hand the editor: "Begin Swordsman", "Drag", "End". Not an engine object, so only
// the end of its game makes the cells forget it.
class RecordingDragHandler : public IArmyCellDragHandler {
  public:
    bool BeginCellDrag(ArmyCell&, const Squad& squad) override {
        calls.push_back("Begin " + squad.squadInfo->name());
        return accept;
    }
    void CellDrag(ArmyCell&) override { calls.push_back("Drag"); }
    void EndCellDrag(ArmyCell&) override { calls.push_back("End"); }

    bool accept = true;
    std::vector<std::string> calls;
};

}  // namespace Tovarin
