/*
 * Hands a drag that starts on a field cell to a SquadInfoUI item and steers that item until
 * release. Beginning picks the pointer and creates the item; the later calls keep no state here
 * and find the item again through the static SquadInfoUI::DragTarget.
 */
#include "meta/editor/army_cell_drag_handler.h"

#include "engine/input/input.h"
#include "meta/editor/squad_info_ui.h"

namespace Tovarin {

namespace {

// The mouse stands in as the left button when no finger is down.
int PointerNow() {
    int id = ArmyCell::GetPointerID(engine::Input::mousePosition());
    return id == ArmyCell::kNoPointer ? engine::InputScript::leftMouse : id;
}

engine::Vector2 PositionOf(int pointerId) {
    engine::Vector3 at = ArmyCell::GetPointerPosition(pointerId);
    return engine::Vector2(at.x, at.y);
}

// Null unless the current drag began on this very cell, so events from another cell do nothing.
SquadInfoUI* ItemOf(const ArmyCell& cell) {
    SquadInfoUI* item = SquadInfoUI::DragTarget();
    return item && item->dragFromCell.get() == &cell ? item : nullptr;
}

}  // namespace

void ArmyCellDragHandler::Initialize() {
    LifetimeBehaviour::Initialize();
    ArmyCell::SetDragHandler(this);
}

// Clears the slot only while it still holds this handler, so one installed later stays in place.
void ArmyCellDragHandler::Dispose() {
    if (ArmyCell::DragHandler() == this) ArmyCell::SetDragHandler(nullptr);
    LifetimeBehaviour::Dispose();
}

bool ArmyCellDragHandler::BeginCellDrag(ArmyCell& cell, const Squad& squad) {
    int pointer = PointerNow();
    return SquadInfoUI::BeginFromCell(cell, squad, pointer, PositionOf(pointer)) != nullptr;
}

// Reads the pointer stored in the item rather than PointerNow, which could answer with a different
// finger.
void ArmyCellDragHandler::CellDrag(ArmyCell& cell) {
    if (SquadInfoUI* item = ItemOf(cell)) item->FollowPointer(PositionOf(item->dragPointerID));
}

void ArmyCellDragHandler::EndCellDrag(ArmyCell& cell) {
    if (SquadInfoUI* item = ItemOf(cell)) item->EndDragAt(PositionOf(item->dragPointerID));
}

}  // namespace Tovarin
