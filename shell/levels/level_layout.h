#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/config/csv_reader.h"

namespace Tovarin {

// One cell of an enemy layout: a troop type's asset name and its 0-based squad level.
struct LevelSquad {
    std::string name;
    int level = -1;

    // No squad in this cell; consumers skip such entries.
    bool IsEmpty() const { return name.empty() || level < 0; }
    bool operator==(const LevelSquad&) const = default;
};

// A campaign level's enemy army, 7 by 7 cells, row-major (row * 7 + column).
//
// Level sheet format (CSV): line 0 and column 0 are headers of any content; the cell in column c + 1 and
// line r + 1 (c, r from 0 to 6) is the squad of row r, column c. A cell is "<type>-<level>[-...]": the type
// is the text before the first "-", the level the text after it up to the next "-", a whole number
// counted from 1 (1 to kMaxSquadLevel). A cell without "-" has no squad. Anything beyond column 7 or
// line 7 is ignored.
struct LevelLayout {
    static constexpr int kSide = 7;
    static constexpr int kCellCount = kSide * kSide;
    // Levels are numbered 1..kMaxLevels in sheets and files; indices are 0-based.
    static constexpr int kMaxLevels = 1000;
    static constexpr int kMaxSquadLevel = 100;

    using SquadTypeFilter = std::function<bool(std::string_view)>;

    std::string levelName;
    std::array<LevelSquad, kCellCount> squads{};

    int SquadCount() const;
    bool operator==(const LevelLayout&) const = default;

    // Parses a sheet: at least 8 by 8, every squad level in range. A type the game does not know leaves
    // its cell empty and adds a line to `warnings` (when given), so a renamed troop type costs one cell,
    // not the level. On success `level` is replaced (with an empty name); on a fault `error` names the
    // cell and the reason and `level` is left as it was.
    static bool TryParse(const CsvGrid& grid, LevelLayout& level, std::string& error,
                         std::vector<std::string>* warnings = nullptr);

    // Which troop type names a sheet may use in the current game; set by the army code, which owns the
    // troop types. Until then, and without a game, no name can be checked and every sheet with squads is
    // refused (the sheet itself may be sound).
    static void SetKnownSquadTypes(SquadTypeFilter filter);
    static bool IsKnownSquadType(std::string_view name);
    static bool AreSquadTypesKnown();

    static bool IsLevelIndex(int index) { return index >= 0 && index < kMaxLevels; }
    // "Level" + (index + 1): the sheet, resource and cache file name of a level.
    static std::string SheetName(int index);
};

}  // namespace Tovarin
