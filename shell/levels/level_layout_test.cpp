/*
 * Checks the sheet parser cell by cell and as a whole, then the sheet objects that wrap a text
 * with a state and a validity. Tests that parse squads derive from a fixture that runs a game and
 * registers the troop names; the others are plain tests, one of which runs a game without names to
 * see squads refused. Sheets are mostly built by LevelSheet from row, column and text, and
 * compared with exact error and warning strings, so a change of wording in the parser has to be
 * made here too.
 */
#include "shell/levels/level_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/levels/levels_test_fixture.h"
#include "shell/levels/sheet_data.h"

namespace Tovarin {
namespace {

using namespace levels_test;

// The names are the game's, so a test that parses squads runs a game.
class KnownTroopTypes : public ::testing::Test {
  protected:
    // Members are constructed before the constructor body runs, so the player already exists when
    // the filter is registered, although it is declared below.
    KnownTroopTypes() { LevelLayout::SetKnownSquadTypes(IsTroopTypeName); }
    engine::Player player;
};

// Every case puts its text at row 2, column 4 beside a valid squad at row 0, column 0, and expects
// either a squad, an empty cell (with or without a warning) or a refused sheet.
TEST_F(KnownTroopTypes, ACellIsATypeAndALevelCountedFromOne) {
    struct Case {
        std::string text;
        LevelSquad squad;     // when it parses
        std::string warning;  // when it parses with one, after the cell's name
        std::string error;    // when it does not parse, after the cell's name
    };
    const std::string leftEmpty = "; the cell is left empty";
    const Case cases[] = {
        {"Swordsman-1", {"Swordsman", 0}, "", ""},
        {"BombThrower-3", {"BombThrower", 2}, "", ""},
        {"Elemental-100", {"Elemental", 99}, "", ""},
        {"Archer-02", {"Archer", 1}, "", ""},
        // The name ends at the first "-" and the level at the next one.
        {"Swordsman-2-1", {"Swordsman", 1}, "", ""},
        {"Swordsman-2-", {"Swordsman", 1}, "", ""},
        {"Swordsman", {}, "", ""},
        {"notes", {}, "", ""},
        {"Dragon-2", {}, "unknown troop type \"Dragon\"" + leftEmpty, ""},
        {"swordsman-2", {}, "unknown troop type \"swordsman\"" + leftEmpty, ""},
        {"-2", {}, "unknown troop type \"\"" + leftEmpty, ""},
        {"Gryphon-Rider-2", {}, "", "the level must be a whole number from 1 to 100"},
        {"Dragon-x", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman-0", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman-101", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman-", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman--2", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman-+2", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman-2 ", {}, "", "the level must be a whole number from 1 to 100"},
        {"Swordsman-99999999999", {}, "", "the level must be a whole number from 1 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelLayout level;
        std::string error;
        // The list starts with an entry so that the test sees warnings being appended, not the
        // list being replaced.
        std::vector<std::string> warnings{"earlier"};
        const bool parsed =
            LevelLayout::TryParse(CSVReader::SplitCsvGrid(LevelSheet({{2, 4, c.text}, {0, 0, "Spearman-1"}})),
                                  level, error, &warnings);
        EXPECT_EQ(parsed, c.error.empty());
        if (parsed) {
            EXPECT_EQ(level.squads[2 * 7 + 4], c.squad);
            // The Spearman in the first cell always counts, so an empty case leaves 1 squad and a
            // parsed one makes 2.
            EXPECT_EQ(level.SquadCount(), c.squad.IsEmpty() ? 1 : 2);
            std::vector<std::string> expected{"earlier"};
            // Messages count cells from 1 and name the column first: row 2, column 4 is "cell (5,
            // 3)".
            if (!c.warning.empty()) expected.push_back("cell (5, 3) \"" + c.text + "\": " + c.warning);
            EXPECT_EQ(warnings, expected);
        } else {
            EXPECT_EQ(error, "cell (5, 3) \"" + c.text + "\": " + c.error);
            // The Spearman cell comes earlier in the row-major walk and was parsed before the
            // fault, so a count of 0 shows that nothing of the partial result gets out.
            EXPECT_EQ(level.SquadCount(), 0);  // left as it was
            EXPECT_EQ(warnings, std::vector<std::string>{"earlier"});
        }
    }
}

TEST_F(KnownTroopTypes, HeadersAndCellsOutsideTheFieldAreIgnoredAndCellsAreRowMajor) {
    const std::string text =
        "anything,at,all,\"in, the\",header,x,y,z,notes\r\n"
        "row 1,Swordsman-1,,,,,,,not a squad\r\n"
        "row 2,,,,,,,Archer-4\r\n"
        ",,,,,,,\r\n,,,,,,,\r\n,,,,,,,\r\n,,,,,,,\r\n"
        "row 7,,,Hydra-2,,,,\r\n"
        "row 8,Bogus,Bogus,Bogus\r\n";
    LevelLayout level;
    std::string error;
    ASSERT_TRUE(LevelLayout::TryParse(CSVReader::SplitCsvGrid(text), level, error)) << error;
    EXPECT_EQ(level.SquadCount(), 3);
    EXPECT_EQ(level.squads[0], (LevelSquad{"Swordsman", 0}));
    EXPECT_EQ(level.squads[1 * 7 + 6], (LevelSquad{"Archer", 3}));
    EXPECT_EQ(level.squads[6 * 7 + 2], (LevelSquad{"Hydra", 1}));
    EXPECT_TRUE(level.squads[1].IsEmpty());
    EXPECT_EQ(level.squads[1], (LevelSquad{"", -1}));
}

TEST_F(KnownTroopTypes, ASheetSmallerThanEightByEightIsRefused) {
    struct Case {
        std::string text;
        std::string error;
    };
    // 63 commas and the closing "x" make 64 cells in a single line, so a large width does not make
    // up for a missing height.
    const std::string wide(63, ',');
    // The first two cases miss the minimum by one, once in width and once in height. The width is
    // that of the header line here, as the lines below it have a single cell. An empty text still
    // counts as one line without cells.
    const Case cases[] = {
        {"a,b,c,d,e,f,g\n1\n2\n3\n4\n5\n6\n7", "the sheet is 7 by 8 cells; a level needs at least 8 by 8"},
        {"a,b,c,d,e,f,g,h\n1\n2\n3\n4\n5\n6", "the sheet is 8 by 7 cells; a level needs at least 8 by 8"},
        {wide + "x", "the sheet is 64 by 1 cells; a level needs at least 8 by 8"},
        {"", "the sheet is 0 by 1 cells; a level needs at least 8 by 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelLayout level;
        std::string error;
        EXPECT_FALSE(LevelLayout::TryParse(CSVReader::SplitCsvGrid(c.text), level, error));
        EXPECT_EQ(error, c.error);
    }
    // A sheet of the right size without squads is accepted: emptiness is no fault, too small a
    // grid is.
    LevelLayout empty;
    std::string error;
    EXPECT_TRUE(LevelLayout::TryParse(CSVReader::SplitCsvGrid(LevelSheet({})), empty, error)) << error;
    EXPECT_EQ(empty.SquadCount(), 0);
}

TEST(LevelLayoutTypes, WithoutKnownTypesEverySquadIsRefused) {
    // A game runs here but no filter was set, so the refusal comes from the missing filter and not
    // from a missing player.
    engine::Player player;
    LevelLayout level;
    std::string error;
    EXPECT_FALSE(
        LevelLayout::TryParse(CSVReader::SplitCsvGrid(LevelSheet({{0, 0, "Swordsman-1"}})), level, error));
    EXPECT_EQ(error, "cell (1, 1) \"Swordsman-1\": no troop types are known yet");
    EXPECT_FALSE(LevelLayout::IsKnownSquadType("Swordsman"));
}

TEST(LevelLayoutNames, LevelNumbersAreIndexPlusOne) {
    EXPECT_EQ(LevelLayout::SheetName(0), "Level1");
    EXPECT_EQ(LevelLayout::SheetName(39), "Level40");
    // The valid indices are 0 to kMaxLevels - 1, so both neighbours of that range are tried along
    // with its upper end.
    EXPECT_FALSE(LevelLayout::IsLevelIndex(-1));
    EXPECT_TRUE(LevelLayout::IsLevelIndex(LevelLayout::kMaxLevels - 1));
    EXPECT_FALSE(LevelLayout::IsLevelIndex(LevelLayout::kMaxLevels));
}

// ---- sheets ----

TEST(SheetData, StateChangesAreRaisedOnlyWhenTheStateDiffers) {
    SheetData sheet("Version");
    std::vector<SheetState> heard;
    sheet.StateChanged.Add([&](SheetData* changed) {
        EXPECT_EQ(changed, &sheet);
        heard.push_back(changed->state());
    });
    // The second Loading equals the current state and raises nothing, so four calls give three
    // events.
    for (SheetState state : {SheetState::Loading, SheetState::Loading, SheetState::Loaded, SheetState::Error})
        sheet.SetState(state);
    EXPECT_EQ(heard, (std::vector<SheetState>{SheetState::Loading, SheetState::Loaded, SheetState::Error}));

    sheet.SetData("v1");
    EXPECT_TRUE(sheet.IsValid());
    // Validity follows the latest text: the plain sheet accepts "v1" and turns invalid again once
    // its data is empty.
    sheet.SetData("");
    EXPECT_FALSE(sheet.IsValid());
}

// Unlike the plain sheet above, a level sheet must also pass the layout parser, and
// validationError carries the parser's own message.
TEST_F(KnownTroopTypes, ALevelSheetIsValidOnlyWhenItParses) {
    struct Case {
        std::string text;
        bool valid;
        std::string error;
    };
    const Case cases[] = {
        {LevelSheet({{0, 0, "Harpy-2"}}), true, ""},
        {"", false, "the sheet is empty"},
        // A renamed troop type does not cost the sheet.
        {LevelSheet({{0, 0, "Harpy-2"}, {3, 3, "Wyvern-1"}, {4, 4, "Harpy"}}), true, ""},
        {LevelSheet({{0, 0, "Harpy-x"}}), false,
         "cell (1, 1) \"Harpy-x\": the level must be a whole number from 1 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Index 4 gives the name "Level5", the same numbering as SheetName.
        LevelData sheet(4);
        EXPECT_EQ(sheet.name, "Level5");
        sheet.SetData(c.text);
        EXPECT_EQ(sheet.IsValid(), c.valid);
        EXPECT_EQ(sheet.validationError(), c.error);
        // The text is kept even when it is invalid, so a refused sheet can still be looked at.
        EXPECT_EQ(sheet.Data(), c.text);
        // Splitting an empty text gives a height of 1, as the size test shows, so 0 means that the
        // grid was not made by splitting it.
        EXPECT_EQ(sheet.levelData.height(), c.text.empty() ? 0 : 9);
    }
}

}  // namespace
}  // namespace Tovarin
