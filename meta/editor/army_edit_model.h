#pragma once

#include <optional>
#include <vector>

#include "battle/army/squad.h"
#include "engine/math/vector2.h"

namespace Tovarin {

// The rules of the battle-setup editor without any screen object, so the screen code and the tests
// share one decision for every drop, tap and ordering.

enum class SquadDragState { None = 0, Hold = 1, Drag = 2, Scrolling = 3 };

// Press → hold → drag (still for `delay`) or scrolling (moved more than `maxHoldDistance` first).
class SquadDragMachine {
  public:
    static constexpr float kDefaultDelay = 0.25f;
    static constexpr float kDefaultMaxHoldDistance = 10.0f;

    // What the item must do after an input.
    enum class Action { Nothing, BeginDrag, Follow, BeginScroll, Scroll };

    float delay = kDefaultDelay;
    float maxHoldDistance = kDefaultMaxHoldDistance;
    SquadDragState state = SquadDragState::None;
    float startHoldTime = 0.0f;
    engine::Vector2 holdStartPosition;

    void Press(float time, engine::Vector2 position);
    // A frame passes while held: BeginDrag once the hold time is reached.
    Action Tick(float time);
    // The pointer moved.
    Action Move(float time, engine::Vector2 position);
    void Release() { state = SquadDragState::None; }
};

// Where a released squad goes.
enum class DropOutcome {
    Merge,          // into the equal squad on the target cell
    Place,          // onto the empty target cell
    ReturnToPanel,  // back into the list (a squad from a cell thereby moves into the inventory)
    ReturnToCell,   // back onto the cell the drag began on
};

struct DropInput {
    bool overPanel = false;          // pointer inside the panel's rectangle
    bool panelShown = false;         // the panel is active
    bool rayHit = false;             // the camera ray hit something
    bool hitCell = false;            // ... and that was a cell
    bool fromCell = false;           // the drag began on a cell
    std::optional<Squad> cellSquad;  // what the hit cell holds
};

// A drop never resolves to nothing: every miss returns the squad to where it came from.
DropOutcome ResolveDrop(const DropInput& input, const Squad& dragged);

// Merge when the cell holds an equal squad, place when it is empty, else the squad goes back.
DropOutcome ResolveCellDrop(const std::optional<Squad>& cellSquad, const Squad& dragged, bool fromCell);

// The outcome of a return when the pointer is not over the panel.
inline DropOutcome ReturnOutcome(bool fromCell, bool overPanel) {
    return fromCell && !overPanel ? DropOutcome::ReturnToCell : DropOutcome::ReturnToPanel;
}

// Index of the first cell without squad in cell order, or none when the field is full.
std::optional<size_t> FirstFreeCell(const std::vector<std::optional<Squad>>& cells);

// Whether a cell squad lights its merge hint for the dragged squad: same type and level, and the dragged
// squad is below the last step of its type's level modifiers.
bool ShowsMergeHint(const Squad& dragged, const std::optional<Squad>& cellSquad);

// For each item (type rarity, type index, level), the place in the list: highest first.
std::vector<size_t> InventoryPlaces(const std::vector<Squad>& items);

// Levels 1 to 4 (0-based 0 to 3) as pips, from 5 on as a number.
inline bool ShowsLevelPips(int level) {
    return level <= 3;
}

// row * width + column, or none when either coordinate is outside the field.
std::optional<size_t> CellIndex(int row, int column, int width, int height);

}  // namespace Tovarin
