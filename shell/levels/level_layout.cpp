/*
 * Turns the cell grid of a level sheet into a 7 by 7 enemy layout and answers which troop type
 * names the running game accepts. TryParse passes each non-empty cell to TryParseSquad and hands
 * over the result only after the last cell has passed. The name check goes through a filter stored
 * with the current player, so SetKnownSquadTypes has to run in that game before a sheet with
 * squads can be parsed.
 */
#include "shell/levels/level_layout.h"

#include <charconv>

#include "engine/time/player_registry.h"

namespace Tovarin {

namespace {

struct KnownSquadTypes {
    LevelLayout::SquadTypeFilter filter;
};

// The current game's filter; null when no game runs or none was set.
const LevelLayout::SquadTypeFilter* KnownTypes() {
    const engine::Player* player = engine::Player::Current();
    const KnownSquadTypes* known = player ? player->FindService<KnownSquadTypes>() : nullptr;
    return known && known->filter ? &known->filter : nullptr;
}

std::string CellName(int column, int row) {
    return "cell (" + std::to_string(column + 1) + ", " + std::to_string(row + 1) + ")";
}

// False on a fault of the sheet itself; an unknown type leaves `squad` empty and fills `warning`.
bool TryParseSquad(std::string_view text, LevelSquad& squad, std::string& why, std::string& warning) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return true;
    const std::string_view name = text.substr(0, dash);
    std::string_view number = text.substr(dash + 1);
    // Without a second "-" the find gives npos and substr keeps the whole rest, so "2" stays "2"
    // while "2-1" becomes "2".
    number = number.substr(0, number.find('-'));
    int level = 0;
    // from_chars stops at the first character it cannot use and reports overflow through ec, so
    // the digits, the error code, the end pointer and the range are checked together.
    const bool digitsOnly =
        !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
    if (!digitsOnly || ec != std::errc() || end != number.data() + number.size() || level < 1 ||
        level > LevelLayout::kMaxSquadLevel) {
        why = "the level must be a whole number from 1 to " + std::to_string(LevelLayout::kMaxSquadLevel);
        return false;
    }
    // The level was checked first, so "Dragon-x" fails the sheet even if Dragon is unknown, while
    // "Dragon-2" costs just its cell.
    const LevelLayout::SquadTypeFilter* known = KnownTypes();
    if (!known) {
        why = "no troop types are known yet";
        return false;
    }
    if (!(*known)(name)) {
        warning = "unknown troop type \"" + std::string(name) + "\"; the cell is left empty";
        return true;
    }
    squad.name = std::string(name);
    squad.level = level - 1;
    return true;
}

}  // namespace

int LevelLayout::SquadCount() const {
    int count = 0;
    for (const LevelSquad& squad : squads) count += squad.IsEmpty() ? 0 : 1;
    return count;
}

bool LevelLayout::TryParse(const CsvGrid& grid, LevelLayout& level, std::string& error,
                           std::vector<std::string>* warnings) {
    if (grid.width() < kSide + 1 || grid.height() < kSide + 1) {
        error = "the sheet is " + std::to_string(grid.width()) + " by " + std::to_string(grid.height()) +
                " cells; a level needs at least " + std::to_string(kSide + 1) + " by " +
                std::to_string(kSide + 1);
        return false;
    }
    // Cells are parsed into a local layout, so a fault in a late cell cannot leave the caller with
    // half a level.
    LevelLayout parsed;
    std::vector<std::string> found;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const std::string_view text = grid.Text(c + 1, r + 1);
            if (text.empty()) continue;
            std::string why, warning;
            if (!TryParseSquad(text, parsed.squads[static_cast<size_t>(r * kSide + c)], why, warning)) {
                error = CellName(c, r) + " \"" + std::string(text) + "\": " + why;
                return false;
            }
            if (!warning.empty())
                found.push_back(CellName(c, r) + " \"" + std::string(text) + "\": " + warning);
        }
    }
    level = std::move(parsed);
    // Warnings are appended after the whole sheet has passed; a refused sheet adds none, and
    // entries already in the list stay.
    if (warnings) warnings->insert(warnings->end(), found.begin(), found.end());
    return true;
}

void LevelLayout::SetKnownSquadTypes(SquadTypeFilter filter) {
    if (KnownSquadTypes* known = engine::PerPlayer<KnownSquadTypes>()) known->filter = std::move(filter);
}

bool LevelLayout::IsKnownSquadType(std::string_view name) {
    const SquadTypeFilter* known = KnownTypes();
    return known && (*known)(name);
}

bool LevelLayout::AreSquadTypesKnown() {
    return KnownTypes() != nullptr;
}

std::string LevelLayout::SheetName(int index) {
    // The sum is done in long long because adding 1 to the largest int would overflow.
    return "Level" + std::to_string(static_cast<long long>(index) + 1);
}

}  // namespace Tovarin
