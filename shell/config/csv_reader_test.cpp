#include "shell/config/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace Tovarin {
namespace {

using Fields = std::vector<std::string>;

// The line expression the splitter stands for, in the standard library's dialect (numbered instead of
// named groups), driven the way the original's match loop is: after an empty match the next search
// starts one character further on.
Fields SplitWithExpression(const std::string& line) {
    static const std::regex expression(R"re((?:((?=[,\r\n]+))|"((?:[^"]|"")+)"|([^,\r\n]+)),?)re");
    Fields fields;
    size_t pos = 0;
    while (pos <= line.size()) {
        std::smatch match;
        auto flags = pos > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
        if (!std::regex_search(line.cbegin() + static_cast<std::ptrdiff_t>(pos), line.cend(), match,
                               expression, flags))
            break;
        for (int group = 1; group <= 3; ++group)
            if (match[group].matched) fields.push_back(match[group].str());
        size_t start = pos + static_cast<size_t>(match.position(0));
        size_t end = start + static_cast<size_t>(match.length(0));
        pos = end == start ? start + 1 : end;
    }
    return fields;
}

TEST(CsvLine, TrickyLinesSplitAsTheExpressionDoes) {
    const std::vector<std::pair<std::string, Fields>> cases = {
        {"", {}},
        {"a,b,c", {"a", "b", "c"}},
        {R"(a,"b,c")", {"a", "b,c"}},
        {R"("x""y")", {R"(x""y)"}},  // pairs stay until the grid removes them
        {"a,b,", {"a", "b"}},        // a trailing comma adds no field
        {"a,b\r", {"a", "b", ""}},   // a trailing carriage return adds one
        {",a", {"", "a"}},           // a leading comma gives an empty first field
        {"a,,b", {"a", "", "b"}},
        {R"("")", {R"("")"}},  // an empty quoted field is plain text to the expression
        {R"("",x)", {R"("")", "x"}},
        {R"(""x)", {R"(""x)"}},
        {R"("a"")", {"a", "\""}},  // the last pair gives back its quote to close the field
        {R"(""")", {R"(""")"}},
        {R"("a"b,c)", {"a", "b", "c"}},  // text after a closing quote starts a new field
        {R"(a"b,c)", {R"(a"b)", "c"}},   // a quote inside plain text is kept
        {"\"a,\rb\"\r", {"a,\rb", ""}},  // a quoted field may hold commas and carriage returns
        {" a , b ", {" a ", " b "}},     // blanks are kept
        {"\r\r", {"", ""}},
        {"\r,", {"", ""}},
        {",,", {"", ""}},
        {"\xD0\x96,\xE2\x82\xAC", {"\xD0\x96", "\xE2\x82\xAC"}},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(CSVReader::SplitCsvLine(line), expected) << '[' << line << ']';
        EXPECT_EQ(SplitWithExpression(line), expected) << '[' << line << ']';
    }
}

TEST(CsvLine, EveryShortLineSplitsAsTheExpressionDoes) {
    // Every line of up to 7 characters over the characters that matter, then longer random ones.
    const std::string alphabet = "a,\"\r";
    std::vector<std::string> lines = {""};
    for (size_t begin = 0, length = 1; length <= 7; ++length) {
        size_t end = lines.size();
        for (size_t i = begin; i < end; ++i)
            for (char c : alphabet) lines.push_back(lines[i] + c);
        begin = end;
    }
    std::mt19937 random(20240305);
    const std::string wide = "ab,\"\r\n ";
    for (int i = 0; i < 3000; ++i) {
        std::string line(8 + random() % 24, ' ');
        for (char& c : line) c = wide[random() % wide.size()];
        lines.push_back(line);
    }
    int mismatches = 0;
    for (const std::string& line : lines) {
        if (CSVReader::SplitCsvLine(line) != SplitWithExpression(line) && ++mismatches <= 5)
            ADD_FAILURE() << "differs for [" << line << ']';
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CsvGrid, LinesOfDifferentLengthMakeAGridWithAbsentCells) {
    const CsvGrid grid = CSVReader::SplitCsvGrid("name,level,\"a,b\"\r\nArcher,2\n\n\"x\"\"y\",\"\"\"\"");
    ASSERT_EQ(grid.width(), 4);  // the carriage return ends line 0 with an empty fourth field
    ASSERT_EQ(grid.height(), 4);
    EXPECT_EQ(grid.Text(0, 0), "name");
    EXPECT_EQ(grid.Text(2, 0), "a,b");
    ASSERT_NE(grid.Cell(3, 0), nullptr);
    EXPECT_EQ(*grid.Cell(3, 0), "");
    EXPECT_EQ(grid.Text(0, 1), "Archer");
    EXPECT_EQ(grid.Cell(2, 1), nullptr);
    EXPECT_EQ(grid.Cell(0, 2), nullptr);  // an empty line has no cells
    EXPECT_EQ(grid.Text(0, 3), "xy");     // a pair of double quotes vanishes completely
    EXPECT_EQ(grid.Text(1, 3), "");
    EXPECT_EQ(grid.Cell(0, 4), nullptr);
}

TEST(CsvGrid, EveryLineFeedStartsALine) {
    EXPECT_EQ(CSVReader::SplitCsvGrid("").height(), 1);
    EXPECT_EQ(CSVReader::SplitCsvGrid("").width(), 0);
    const CsvGrid trailing = CSVReader::SplitCsvGrid("a\n");
    EXPECT_EQ(trailing.height(), 2);
    EXPECT_EQ(trailing.width(), 1);
}

TEST(CsvReader, StartPrintsTheSizeAndTheGrid) {
    engine::Player player;
    engine::CapturingLogSink sink;
    auto* reader = engine::GameObject::Create("Reader")->AddComponent<CSVReader>();
    reader->csvFile = "a,b\n\"c\"\"\"\n";
    player.Step(1.0f / 60);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"size = 2,3", "a|b|\nc||\n||\n"}));
}

}  // namespace
}  // namespace Tovarin
