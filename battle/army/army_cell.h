#pragma once

#include <optional>

#include "battle/army/squad.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/input/mouse_events.h"
#include "engine/math/vector3.h"
#include "engine/physics/box_collider.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin {

class ArmyCell;
class ArmyFieldAbility;

// What picks a placed squad up from a cell and carries it (the battle-setup editor). The cell decides
// whether a press may start a drag; the handler makes the drag item and owns the drag from then on.
class IArmyCellDragHandler {
  public:
    virtual ~IArmyCellDragHandler() = default;
    // A press on a cell holding a squad while the army may be edited. True when a drag item was made;
    // the cell then lets the squad go (its object destroyed, nothing saved yet).
    virtual bool BeginCellDrag(ArmyCell& cell, const Squad& squad) = 0;
    // The pointer moved while the drag that began on this cell lasts.
    virtual void CellDrag(ArmyCell& cell) = 0;
    // The pointer was released; the handler decides where the squad lands.
    virtual void EndCellDrag(ArmyCell& cell) = 0;
};

// One tappable square of an army field: holds at most one squad and the object with its units.
//
// currentSquad is a std::optional<Squad>: none is an empty cell, and a held squad always has a type (a
// squad without one is taken as none), so an empty cell has exactly one form.
class ArmyCell : public LifetimeManagement::LifetimeBehaviour, public engine::IMouseHandler {
  public:
    // No finger is down.
    static constexpr int kNoPointer = -999;

    // ---- editor values ----
    // The owning field; set by the field when it is created.
    engine::Ref<ArmyFieldAbility> armyField;
    // Whether the cell accepts a touch; applied to boxCollider.
    bool interactable = true;
    // The cell's collision box; the box on the cell's object when not set.
    engine::Ref<engine::BoxCollider> boxCollider;
    // Shown by the editor on cells that can merge.
    engine::Ref<engine::GameObject> upgradeEffect;

    // ---- state ----
    std::optional<Squad> currentSquad;
    // The object made by Squad::CreateSquad for currentSquad.
    engine::Ref<engine::GameObject> currentSquadObject;
    // A drag began on this cell with the last press.
    bool canDrag = false;

    // Places a squad (spawning its units at the cell, on the field's side, attacking its enemies) or, for
    // none or a squad without type, empties the cell. With save, and only on the player's field, the
    // player's army is written.
    void Setup(std::optional<Squad> squad, bool save);
    // boxCollider enabled exactly when interactable.
    void SetInteractable();
    // The units go back to the pool and the squad object is destroyed.
    void DestroySquadObject();

    // kNoPointer without touches; else the finger nearest to the screen position (the first at equal
    // distance).
    static int GetPointerID(engine::Vector3 screenPosition);
    // The touch of that finger, else the mouse position.
    static engine::Vector3 GetPointerPosition(int pointerID);

    // The pointer pressed, dragged and released on the cell's collision box (engine::MouseEvents).
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    // The editor's drag handler for the game (none: presses start no drag). Without a running game nothing
    // is kept.
    static void SetDragHandler(IArmyCellDragHandler* handler);
    static IArmyCellDragHandler* DragHandler();

  protected:
    void Construct() override;
    void Initialize() override;

  private:
    // armyField, else the field above the cell.
    ArmyFieldAbility* Field() const;
};

}  // namespace Tovarin
