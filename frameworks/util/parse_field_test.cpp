/*
 * Checks how a static table of column entries fills a record from text. Record holds a float, an
 * int, a string, an enumeration and a vector, and the tests read the entries' descriptions, assign
 * a row looked up by column name, and feed in values that do not convert. Some tests pick entries
 * by position, so the order of the table matters.
 */
#include "frameworks/util/parse_field.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/text/enum_names.h"
#include "engine/text/format_exception.h"

namespace Tovarin {
namespace {

enum class Mode { Easy, Hard };

}  // namespace
}  // namespace Tovarin

// The specialization has to be declared in a namespace that encloses engine, so Tovarin is closed
// around it. Mode can still be named here because members of an anonymous namespace are visible in
// the enclosing one.
template <>
struct engine::EnumNames<Tovarin::Mode> {
    static constexpr engine::EnumMember<Tovarin::Mode> members[] = {{Tovarin::Mode::Easy, "Easy"},
                                                                    {Tovarin::Mode::Hard, "Hard"}};
};

namespace Tovarin {
namespace {

struct Record {
    float delay = 0;
    // Starting at 7 lets the bad-value test tell an untouched field from one reset to zero; the 1
    // in steps does the same for a cleared vector.
    int level = 7;
    std::string title = "none";
    Mode mode = Mode::Easy;
    std::vector<int> steps{1};

    static std::span<const ParseField<Record>> ParseFields() {
        // The array is static, so the returned span stays valid after the call. The title entry
        // gives no field name and falls back to its column name.
        static const ParseField<Record> fields[] = {
            {"adsDelay", &Record::delay, "delay"},
            {"minLevel", &Record::level, "level"},
            {"title", &Record::title},
            {"mode", &Record::mode, "mode"},
            {"steps", &Record::steps, "steps"},
        };
        return fields;
    }
};

TEST(ParseFieldTest, TableDescribesEveryField) {
    struct Expected {
        const char* column;
        const char* field;
        const char* type;
        bool array;
    };
    // The name expected for Mode spells the anonymous namespace the way the demangler prints it.
    const Expected expected[] = {
        {"adsDelay", "delay", "float", false},
        {"minLevel", "level", "int", false},
        {"title", "title", "string", false},
        {"mode", "mode", "Tovarin::(anonymous namespace)::Mode", false},
        {"steps", "steps", "int[]", true},
    };
    auto fields = Record::ParseFields();
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].Value, expected[i].column);
        EXPECT_EQ(fields[i].FieldName(), expected[i].field);
        EXPECT_EQ(fields[i].TypeName(), expected[i].type);
        EXPECT_EQ(fields[i].IsArray(), expected[i].array);
    }
}

TEST(ParseFieldTest, AssignsConvertedValuesByColumn) {
    // minLevel gets two values to show that a scalar field reads only the first, while steps takes
    // all three.
    std::map<std::string, std::vector<std::string>> row{
        {"adsDelay", {"1.5"}}, {"minLevel", {"12", "ignored"}}, {"title", {"Hello"}},
        {"mode", {"Hard"}},    {"steps", {"3", "4", "5"}},
    };
    Record record;
    for (const auto& field : Record::ParseFields()) field.Assign(record, row.at(field.Value));
    EXPECT_EQ(record.delay, 1.5f);
    EXPECT_EQ(record.level, 12);
    EXPECT_EQ(record.title, "Hello");
    EXPECT_EQ(record.mode, Mode::Hard);
    EXPECT_EQ(record.steps, (std::vector<int>{3, 4, 5}));
}

TEST(ParseFieldTest, BadValueThrowsAndKeepsTheField) {
    Record record;
    auto fields = Record::ParseFields();
    EXPECT_THROW(fields[1].Assign(record, std::vector<std::string>{"seven"}), engine::FormatException);
    EXPECT_EQ(record.level, 7);
    // The 2 converts before x throws, but the new vector is assigned only once complete, so steps
    // keeps its old content.
    EXPECT_THROW(fields[4].Assign(record, std::vector<std::string>{"2", "x"}), engine::FormatException);
    EXPECT_EQ(record.steps, (std::vector<int>{1}));
    EXPECT_THROW(fields[3].Assign(record, std::vector<std::string>{"Medium"}), engine::FormatException);
    // The empty braces make an empty span, which leaves a scalar field no first value to convert.
    EXPECT_THROW(fields[0].Assign(record, {}), std::invalid_argument);
    EXPECT_EQ(record.delay, 0.0f);
}

}  // namespace
}  // namespace Tovarin
