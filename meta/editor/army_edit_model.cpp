/*
 * Turns pointer input into drag or scroll actions and works out drop targets, merge hints and list
 * order from plain values. The drag machine is the one part with state: Press starts a hold, and
 * Tick or Move then decides how it ends. The drop functions chain from panel to cell to return and
 * only name an outcome, leaving the caller to carry it out.
 */
#include "meta/editor/army_edit_model.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "battle/army/unit_levels_setup.h"

namespace Tovarin {

void SquadDragMachine::Press(float time, engine::Vector2 position) {
    state = SquadDragState::Hold;
    startHoldTime = time;
    holdStartPosition = position;
}

// Answers BeginDrag once per press, because the state leaves Hold here. The limit itself counts:
// pressed at 2.0 with a delay of 0.25, the drag begins at 2.25.
SquadDragMachine::Action SquadDragMachine::Tick(float time) {
    if (state != SquadDragState::Hold || time < startHoldTime + delay) return Action::Nothing;
    state = SquadDragState::Drag;
    return Action::BeginDrag;
}

SquadDragMachine::Action SquadDragMachine::Move(float time, engine::Vector2 position) {
    switch (state) {
        case SquadDragState::Scrolling:
            return Action::Scroll;
        case SquadDragState::Drag:
            return Action::Follow;
        case SquadDragState::Hold:
            // Time is tested before distance, so a first move that comes both late and far away
            // starts a drag, not a scroll.
            if (Tick(time) == Action::BeginDrag) return Action::BeginDrag;
            if (engine::Vector2::Distance(position, holdStartPosition) > maxHoldDistance) {
                state = SquadDragState::Scrolling;
                return Action::BeginScroll;
            }
            return Action::Nothing;
        case SquadDragState::None:
            break;
    }
    return Action::Nothing;
}

DropOutcome ResolveCellDrop(const std::optional<Squad>& cellSquad, const Squad& dragged, bool fromCell) {
    if (!cellSquad || cellSquad->IsEmpty()) return DropOutcome::Place;
    // Upgrade changes the squad it is called on, so the merge is tried on a copy.
    Squad merged = *cellSquad;
    if (merged.Upgrade(dragged)) return DropOutcome::Merge;
    return ReturnOutcome(fromCell, false);
}

DropOutcome ResolveDrop(const DropInput& input, const Squad& dragged) {
    // The panel is asked before the ray, so a cell behind a shown panel is never the target.
    if (input.overPanel && input.panelShown) return ReturnOutcome(input.fromCell, true);
    if (input.rayHit && input.hitCell) return ResolveCellDrop(input.cellSquad, dragged, input.fromCell);
    // A miss, with or without the panel shown, must not leave the squad in the air.
    return ReturnOutcome(input.fromCell, false);
}

std::optional<size_t> FirstFreeCell(const std::vector<std::optional<Squad>>& cells) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (!cells[i] || cells[i]->IsEmpty()) return i;
    return std::nullopt;
}

bool ShowsMergeHint(const Squad& dragged, const std::optional<Squad>& cellSquad) {
    if (dragged.IsEmpty() || !cellSquad || cellSquad->IsEmpty()) return false;
    const UnitLevelsSetup* levels = dragged.squadInfo->levelsSetup.get();
    // Counted as int so that a type without modifiers gives a last step of -1, which rules out a
    // hint, where an unsigned 0 - 1 would wrap.
    int steps = levels ? static_cast<int>(levels->levelModifiers.size()) : 0;
    if (dragged.level >= steps - 1) return false;
    return cellSquad->squadInfo == dragged.squadInfo && cellSquad->level == dragged.level;
}

std::vector<size_t> InventoryPlaces(const std::vector<Squad>& items) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto key = [&](size_t i) {
        const SquadInfo* info = items[i].squadInfo.get();
        return std::make_tuple(info ? info->rare : 0, info ? info->index : 0, items[i].level);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<size_t> places(items.size());
    // Turns the ascending order into places counted from the top. Levels 1, 0, 2 of one type sort
    // as items 1, 0, 2 and get places 1, 2, 0. Among equal items the later one comes first.
    for (size_t k = 0; k < order.size(); ++k) places[order[k]] = order.size() - 1 - k;
    return places;
}

std::optional<size_t> CellIndex(int row, int column, int width, int height) {
    // Each axis is checked alone, since column 7 of a field 7 wide would otherwise become the
    // first cell of the next row.
    if (row < 0 || column < 0 || row >= height || column >= width) return std::nullopt;
    return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
}

}  // namespace Tovarin
