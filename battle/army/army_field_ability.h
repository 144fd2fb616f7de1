#pragma once

#include <optional>
#include <vector>

#include "battle/army/team_character.h"
#include "battle/world/characters_group.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/units/ability.h"
#include "shell/save/save_sources.h"

namespace Tovarin {

class ArmyCell;
class WarManager;

// One side's field of 7 by 7 cells, each holding at most one squad. The cell of row r and column c is
// armyCells[r * 7 + c]: the cells are gathered from the field's descendants in tree order, so the scene
// must author them row by row. The player's field is locked (cells not tappable, grid hidden) from the
// war's start until a reset unlocks it; the other side's field ignores both.
class ArmyFieldAbility : public UnitFramework::Ability<TeamCharacter>, public IArmyFieldSource {
  public:
    static constexpr int kDefaultSize = 7;

    // ---- editor values ----
    // The side whose units stand on this field.
    CharactersGroupPtr team;
    // The sides these units attack.
    std::vector<CharactersGroupPtr> attackTeam;
    int width = kDefaultSize;
    int height = kDefaultSize;
    // Shows the field's grid while the player may edit.
    engine::Ref<engine::GameObject> viewField;

    // Every cell among the descendants, in tree order.
    std::vector<engine::Ref<ArmyCell>> armyCells;

    // Every character under the field gets `team`; every aggressive ability under it attacks `attackTeam`.
    void SetupTeam();
    // The same over any object (hand-placed armies).
    static void SetupTeam(engine::GameObject& root, const CharactersGroupPtr& team,
                          const std::vector<CharactersGroupPtr>& attackTeam);

    // Unlock, for the player's field of that war only: cells gathered again and tappable, grid shown.
    // The side argument is not read; the shape matches the war's Win event.
    void SetupCells(WarManager* warManager, const CharactersGroup* group);
    // Unlock for the current war manager (nothing without one).
    void SetupCells();
    // Lock, subscribed to WarManager::Started: for the player's field of that war, cells not tappable and
    // the grid hidden.
    void SetupCells(WarManager* warManager);

    // Writes "/army.json" from this field; false when nothing was written.
    bool SaveChanges();

    // One entry per cell in cell order; none for an empty cell.
    std::vector<std::optional<SquadState>> ArmyCells() const override;

    // The cell of row and column, or null outside the field.
    ArmyCell* CellAt(int row, int column) const;
    // Whether the lock is subscribed to a war manager's start.
    bool SubscribedToWar() const { return static_cast<bool>(subscribedWar); }

  protected:
    // Gathers the cells and subscribes the lock to the war's start.
    void Construct() override;
    // The war manager may be made after the field; subscribe then.
    void Initialize() override;

  private:
    void CollectCells();
    void SubscribeToWar();
    bool IsPlayersField(const WarManager* warManager) const;
    void SetCellsInteractable(bool interactable);

    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
