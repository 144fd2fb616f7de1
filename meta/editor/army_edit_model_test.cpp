/*
 * Checks the editor's rules on plain values, with no scene or input. Most tests walk a table of
 * cases and name the current row through SCOPED_TRACE, so a failure points to its row. The squad
 * types are built in memory by one helper, and their rarity, index and number of modifier steps
 * are what the ordering and hint rules read.
 */
#include "meta/editor/army_edit_model.h"

#include <gtest/gtest.h>

#include "battle/army/unit_levels_setup.h"

namespace Tovarin {
namespace {

// Each call makes a new SquadInfo, and ShowsMergeHint compares types by pointer, so squads meant
// to be equal must share one result of this function. The number of steps sets where hints stop.
std::shared_ptr<SquadInfo> Type(const char* name, int rare, int index, int steps) {
    auto info = std::make_shared<SquadInfo>(name);
    info->rare = rare;
    info->index = index;
    auto levels = std::make_shared<UnitLevelsSetup>();
    levels->levelModifiers.resize(static_cast<size_t>(steps));
    info->levelsSetup = levels;
    return info;
}

TEST(ArmyEditModel, EveryDropLandsSomewhere) {
    auto sword = Type("Swordsman", 0, 0, 3);
    auto archer = Type("Archer", 0, 2, 3);
    Squad dragged(sword, 1);
    struct Case {
        const char* name;
        DropInput input;
        DropOutcome outcome;
    };
    // The inputs are filled by position: over panel, panel shown, ray hit, hit cell, from cell,
    // cell squad. Changing the field order in DropInput would silently change what these rows
    // mean, as the first five are all bool.
    const Case cases[] = {
        {"over the shown panel", {true, true, false, false, false, {}}, DropOutcome::ReturnToPanel},
        {"over the shown panel from a cell",
         {true, true, false, false, true, {}},
         DropOutcome::ReturnToPanel},
        {"over a hidden panel, ray misses",
         {true, false, false, false, false, {}},
         DropOutcome::ReturnToPanel},
        {"panel shown, ray misses", {false, true, false, false, false, {}}, DropOutcome::ReturnToPanel},
        {"panel shown, ray misses, from a cell",
         {false, true, false, false, true, {}},
         DropOutcome::ReturnToCell},
        {"ray hits ground", {false, true, true, false, true, {}}, DropOutcome::ReturnToCell},
        {"empty cell", {false, true, true, true, false, std::nullopt}, DropOutcome::Place},
        {"equal squad", {false, true, true, true, false, Squad(sword, 1)}, DropOutcome::Merge},
        {"other level", {false, true, true, true, false, Squad(sword, 2)}, DropOutcome::ReturnToPanel},
        {"other type from a cell",
         {false, true, true, true, true, Squad(archer, 1)},
         DropOutcome::ReturnToCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveDrop(c.input, dragged), c.outcome);
    }
}

TEST(ArmyEditModel, MergeHintsStopBelowTheLastModifierStep) {
    auto sword = Type("Swordsman", 0, 0, 3);
    auto archer = Type("Archer", 0, 2, 3);
    struct Case {
        int level;
        std::optional<Squad> cell;
        bool hint;
    };
    // With three steps the last one is level 2, so hints are expected at levels 0 and 1 and not at
    // 2 or 3, even for equal squads. The remaining rows differ in level, differ in type or have no
    // squad.
    const Case cases[] = {
        {0, Squad(sword, 0), true},  {1, Squad(sword, 1), true},  {2, Squad(sword, 2), false},
        {3, Squad(sword, 3), false}, {0, Squad(sword, 1), false}, {0, Squad(archer, 0), false},
        {0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ShowsMergeHint(Squad(sword, c.level), c.cell), c.hint);
    }
    EXPECT_EQ(ResolveCellDrop(Squad(sword, 2), Squad(sword, 2), false), DropOutcome::Merge)
        << "no hint, but an equal squad at the top still merges";
}

TEST(ArmyEditModel, InventoryListsHighestRarityThenIndexThenLevelFirst) {
    auto sword = Type("Swordsman", 0, 0, 3);
    auto archer = Type("Archer", 0, 2, 3);
    auto hydra = Type("Hydra", 2, 1, 3);
    // The hydra has a lower index than the archers but a higher rarity, which shows that rarity is
    // compared first. The two equal swordsmen at positions 0 and 4 show how ties are settled.
    std::vector<Squad> items = {Squad(sword, 0), Squad(hydra, 0), Squad(archer, 1), Squad(archer, 0),
                                Squad(sword, 0)};
    // Places: hydra first, then archer 1, archer 0, then the two swordsmen (stable: the later one first).
    EXPECT_EQ(InventoryPlaces(items), (std::vector<size_t>{4, 0, 1, 2, 3}));
}

TEST(ArmyEditModel, FirstFreeCellAndCellBoundsPerAxis) {
    auto sword = Type("Swordsman", 0, 0, 3);
    std::vector<std::optional<Squad>> cells(4, Squad(sword, 0));
    EXPECT_EQ(FirstFreeCell(cells), std::nullopt);
    // Two cells are freed so that the check also proves the lower index wins.
    cells[2].reset();
    cells[3].reset();
    EXPECT_EQ(FirstFreeCell(cells), 2u);
    struct Case {
        int row, column;
        std::optional<size_t> index;
    };
    // On a 7 by 7 field the last cell is 6 * 7 + 6 = 48. Row -1 with column 8 would compute to 1,
    // a valid index, so a check of the final index alone would let it through.
    const Case cases[] = {{0, 0, 0u},           {6, 6, 48u},          {1, 3, 10u},
                          {0, 7, std::nullopt}, {7, 0, std::nullopt}, {-1, 8, std::nullopt},
                          {1, -1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(CellIndex(c.row, c.column, 7, 7), c.index);
    }
}

TEST(ArmyEditModel, PreviewShowsPipsUpToLevelFour) {
    // Levels count from 0, so 3 is the fourth level and the last with pips; 3 and 4 sit on either
    // side of the limit.
    for (int level : {0, 3}) EXPECT_TRUE(ShowsLevelPips(level));
    for (int level : {4, 9}) EXPECT_FALSE(ShowsLevelPips(level));
}

}  // namespace
}  // namespace Tovarin
