/*
 * Keeps a one-line note of a squad move in the settings store and uses it at the next load to
 * complete a half-written move. Begin stores the note and Clear removes it, so a note found later
 * means the move may have stopped midway. Recover reads it, compares the field cell and the
 * inventory count with the noted values, and changes whichever side is behind. There is one key,
 * so a second Begin overwrites the first note.
 */
#include "meta/editor/army_move_journal.h"

#include <charconv>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "meta/wallet/inventory_manager.h"

namespace Tovarin {

namespace {

// Squads without a type are skipped. The count is how Recover tells whether the inventory was
// written before or after the move.
int CountOf(const InventoryAbility& inventory, std::string_view name, int level) {
    int count = 0;
    for (const Squad& squad : inventory.squads)
        if (squad.squadInfo && squad.squadInfo->name() == name && squad.level == level) ++count;
    return count;
}

// An empty name asks whether the cell is empty, and the level is then ignored.
bool CellHolds(const ArmyCell& cell, std::string_view name, int level) {
    bool empty = !cell.currentSquad || cell.currentSquad->IsEmpty();
    if (name.empty()) return empty;
    return !empty && cell.currentSquad->squadInfo->name() == name && cell.currentSquad->level == level;
}

// The whole text must be a number: "12x" stops early and fails, and a value too large for int
// fails through the error code.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// A bar would shift the fields of the note. The cast matters where char is signed, since bytes of
// non-ASCII letters would be negative there and count as control characters. An empty name passes,
// so Parse checks the squad name for that itself.
bool ValidName(std::string_view name) {
    for (char c : name)
        if (c == '|' || c == ' ' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

std::string ArmyMoveJournal::Format(const PendingArmyMove& move) {
    return std::to_string(move.cell) + "|" + move.cellName + "|" + std::to_string(move.cellLevel) + "|" +
           move.squadName + "|" + std::to_string(move.squadLevel) + "|" +
           std::to_string(move.inventoryBefore) + "|" + std::to_string(move.inventoryAfter);
}

std::optional<PendingArmyMove> ArmyMoveJournal::Parse(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Empty parts are kept, because an emptied cell is written as two bars in a row. The last part
    // has no bar after it and ends the loop.
    while (true) {
        size_t bar = text.find('|', start);
        parts.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (parts.size() != 7) return std::nullopt;
    PendingArmyMove move;
    move.cellName = std::string(parts[1]);
    move.squadName = std::string(parts[3]);
    if (!ParseInt(parts[0], move.cell) || !ParseInt(parts[2], move.cellLevel) ||
        !ParseInt(parts[4], move.squadLevel) || !ParseInt(parts[5], move.inventoryBefore) ||
        !ParseInt(parts[6], move.inventoryAfter))
        return std::nullopt;
    // A level no squad can have would finish the move with a squad the game never made.
    auto validLevel = [](int level) { return level >= 0 && level <= Squad::kMaxLevel; };
    if (move.cell < 0 || move.squadName.empty() || !ValidName(move.cellName) || !ValidName(move.squadName) ||
        move.inventoryBefore < 0 || move.inventoryAfter < 0 || !validLevel(move.squadLevel) ||
        (!move.cellName.empty() && !validLevel(move.cellLevel)))
        return std::nullopt;
    return move;
}

void ArmyMoveJournal::Begin(const PendingArmyMove& move) {
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    // Saved at once, since the note is of use only if it is stored before the first document
    // changes.
    settings.SetString(kKey, Format(move));
    settings.Save();
}

void ArmyMoveJournal::Clear() {
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    // Without a note there is nothing to delete, and the save is spared.
    if (!settings.HasKey(kKey)) return;
    settings.DeleteKey(kKey);
    settings.Save();
}

std::optional<PendingArmyMove> ArmyMoveJournal::Read() {
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    if (!settings.HasKey(kKey)) return std::nullopt;
    std::string text = settings.GetString(kKey);
    std::optional<PendingArmyMove> move = Parse(text);
    if (!move) {
        engine::Log::Warning("Army move note '" + text + "' cannot be read; it is dropped");
        // Dropped here so that the same unreadable note is not reported again at each load.
        Clear();
    }
    return move;
}

bool ArmyMoveJournal::Recover(ArmyFieldAbility& field, InventoryAbility& inventory,
                              InventoryManager* manager) {
    std::optional<PendingArmyMove> move = Read();
    if (!move) return false;
    Clear();
    // With equal counts the inventory cannot show which side of the move it is on.
    if (move->inventoryBefore == move->inventoryAfter) return false;
    // Parse refuses negative cells, so the cast cannot wrap, and only the upper bound is left to
    // check.
    ArmyCell* cell = static_cast<size_t>(move->cell) < field.armyCells.size()
                         ? field.armyCells[static_cast<size_t>(move->cell)].get()
                         : nullptr;
    ArmyManager* army = ArmyManager::Instance();
    SquadInfoPtr type = army ? army->GetSuqadInfoByName(move->squadName) : nullptr;
    if (!cell || !type) {
        engine::Log::Warning("Army move note names no cell or type; it is dropped");
        return false;
    }
    // Both sides are judged by content alone. If both match the noted result the move was
    // complete, and if neither does it never began or the data has changed since; both cases fall
    // through to the final return untouched.
    bool fieldDone = CellHolds(*cell, move->cellName, move->cellLevel);
    int count = CountOf(inventory, move->squadName, move->squadLevel);
    bool inventoryDone = count == move->inventoryAfter;
    bool inventoryBefore = count == move->inventoryBefore;

    // The field has the move and the inventory does not. For a note of 2 before and 1 after, a
    // count of 2 means one squad is still listed twice, and one entry is erased.
    if (fieldDone && inventoryBefore) {
        if (move->inventoryAfter > move->inventoryBefore) {
            inventory.squads.emplace_back(type, move->squadLevel);
        } else {
            for (auto it = inventory.squads.begin(); it != inventory.squads.end(); ++it) {
                if (it->squadInfo == type && it->level == move->squadLevel) {
                    inventory.squads.erase(it);
                    // Erasing invalidates the iterator, so the loop must end here; it also keeps
                    // other equal squads.
                    break;
                }
            }
        }
        engine::Log::Warning("Army move of " + move->squadName + " finished after an interruption");
        if (manager) manager->SaveInventory();
        return true;
    }
    // The inventory has the move and the cell does not, so the cell gets its noted content. An
    // empty name leaves the optional unset, which empties the cell.
    if (!fieldDone && inventoryDone) {
        std::optional<Squad> after;
        if (!move->cellName.empty()) {
            // The manager cannot be null here, because without one the type lookup above gave null
            // and returned.
            SquadInfoPtr cellType = army->GetSuqadInfoByName(move->cellName);
            if (!cellType) return false;
            after = Squad(cellType, move->cellLevel);
        }
        engine::Log::Warning("Army move of " + move->squadName + " finished after an interruption");
        cell->Setup(after, true);
        return true;
    }
    return false;
}

}  // namespace Tovarin
