#pragma once

#include "battle/army/army_cell.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Tovarin {

// Drags the squad of one field cell onto another the way a player's finger would: the mouse is pressed
// over the source cell, moved over the target and released, through the simulated input, one step a
// frame, and the source cell gets its press, drag and release calls in that order once the input has
// taken each step. The drop then raycasts the field from the main camera like any other.
class ScriptedCellDrag : public engine::Behaviour {
  public:
    engine::Ref<ArmyCell> from;
    engine::Ref<ArmyCell> to;
    // Set once the release has been handled (or the drag could not run).
    bool finished = false;

    // Adds the script to an object of its own; it destroys that object when done.
    static ScriptedCellDrag* Start(ArmyCell& from, ArmyCell& to);

  protected:
    void Update() override;

  private:
    int step_ = 0;
};

}  // namespace Tovarin
