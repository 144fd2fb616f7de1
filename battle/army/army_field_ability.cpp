/*
 * Gathers a field's cells, points each one back at the field, and switches them between editable
 * and locked. Construct and Initialize both try to hook the one-argument SetupCells, which locks,
 * to the war's start. The other two overloads gather the cells again and unlock. All three act
 * only when IsPlayersField agrees. CellAt and ArmyCells depend on the order CollectCells leaves in
 * armyCells.
 */
#include "battle/army/army_field_ability.h"

#include "battle/army/army_cell.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

void ArmyFieldAbility::Construct() {
    Ability::Construct();
    CollectCells();
    SubscribeToWar();
}

void ArmyFieldAbility::Initialize() {
    Ability::Initialize();
    SubscribeToWar();
}

void ArmyFieldAbility::CollectCells() {
    armyCells.clear();
    for (ArmyCell* cell : gameObject().GetComponentsInChildren<ArmyCell>(true)) {
        cell->armyField = this;
        armyCells.emplace_back(cell);
    }
}

void ArmyFieldAbility::SubscribeToWar() {
    // Called from both Construct and Initialize, so a successful first call must make the second
    // do nothing, or the handler would be added twice.
    if (subscribedWar) return;
    // Without a manager subscribedWar stays empty and a later call can try again. The cast below
    // picks the locking overload out of three with the same name.
    WarManager* war = WarManager::Instance();
    if (!war) return;
    // Kept for the scene's life; the event skips a field that is gone.
    war->Started.Add<static_cast<void (ArmyFieldAbility::*)(WarManager*)>(&ArmyFieldAbility::SetupCells)>(
        this);
    subscribedWar = war;
}

void ArmyFieldAbility::SetupTeam() {
    SetupTeam(gameObject(), team, attackTeam);
}

void ArmyFieldAbility::SetupTeam(engine::GameObject& root, const CharactersGroupPtr& team,
                                 const std::vector<CharactersGroupPtr>& attackTeam) {
    for (Character* character : root.GetComponentsInChildren<Character>(true)) character->group = team;
    for (IAgressiveAbility* agressive : root.GetComponentsInChildren<IAgressiveAbility>(true))
        agressive->SetAgressableGroups(attackTeam);
}

bool ArmyFieldAbility::IsPlayersField(const WarManager* warManager) const {
    // Compares the group objects themselves, not their names. A field with no team is nobody's, so
    // it neither locks nor unlocks.
    return warManager && team && warManager->playersGroup.get() == team.get();
}

void ArmyFieldAbility::SetCellsInteractable(bool interactable) {
    for (const engine::Ref<ArmyCell>& handle : armyCells) {
        // A dead handle is skipped but keeps its slot, so the indexes of the other cells don't
        // shift.
        if (ArmyCell* cell = handle.get()) {
            cell->interactable = interactable;
            cell->SetInteractable();
        }
    }
    if (engine::GameObject* view = viewField.get()) view->SetActive(interactable);
}

void ArmyFieldAbility::SetupCells(WarManager* warManager, const CharactersGroup* /*group*/) {
    if (!IsPlayersField(warManager)) return;
    // Must come before the unlock, so that cells added since the last gathering are opened too.
    CollectCells();
    SetCellsInteractable(true);
}

void ArmyFieldAbility::SetupCells() {
    SetupCells(WarManager::Instance(), nullptr);
}

void ArmyFieldAbility::SetupCells(WarManager* warManager) {
    if (!IsPlayersField(warManager)) return;
    SetCellsInteractable(false);
}

bool ArmyFieldAbility::SaveChanges() {
    return SaveManager::SaveArmyFields(*this);
}

std::vector<std::optional<SquadState>> ArmyFieldAbility::ArmyCells() const {
    std::vector<std::optional<SquadState>> cells;
    cells.reserve(armyCells.size());
    for (const engine::Ref<ArmyCell>& handle : armyCells) {
        const ArmyCell* cell = handle.get();
        // A squad without a type counts as empty. Each slot still yields one entry, so positions
        // match armyCells.
        if (cell && cell->currentSquad && cell->currentSquad->squadInfo)
            cells.push_back(SquadState{cell->currentSquad->squadInfo->name(), cell->currentSquad->level});
        else
            cells.push_back(std::nullopt);
    }
    return cells;
}

ArmyCell* ArmyFieldAbility::CellAt(int row, int column) const {
    // The column needs its own check: at width 7, row 0 column 7 would give index 7, which is row
    // 1 column 0.
    if (row < 0 || column < 0 || row >= height || column >= width) return nullptr;
    size_t index = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    return index < armyCells.size() ? armyCells[index].get() : nullptr;
}

}  // namespace Tovarin
