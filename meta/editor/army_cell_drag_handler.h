#pragma once

#include "battle/army/army_cell.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// Lets the player pick a placed squad up from a field cell: installs itself as the cells' drag handler
// while it lives and hands the drag to a fresh inventory item (SquadInfoUI::BeginFromCell).
class ArmyCellDragHandler : public LifetimeManagement::LifetimeBehaviour, public IArmyCellDragHandler {
  public:
    bool BeginCellDrag(ArmyCell& cell, const Squad& squad) override;
    void CellDrag(ArmyCell& cell) override;
    void EndCellDrag(ArmyCell& cell) override;

  protected:
    void Initialize() override;
    void Dispose() override;
};

}  // namespace Tovarin
