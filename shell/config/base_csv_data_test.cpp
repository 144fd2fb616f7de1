/*
 * Follows configuration tables from CSV text through ConfigLoader::parseConfig into records, and
 * from records through Bind into typed fields. The tests compare both the resulting values and the
 * log entries, because a bad row or cell has to be reported without stopping the rest. RewardRow
 * adds the array, enumeration and text columns that the app table lacks.
 */
#include "shell/config/base_csv_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "shell/config/app_config_data.h"
#include "shell/config/config_loader.h"
#include "shell/config/rate_us_config_data.h"

namespace Tovarin {
namespace {
// The namespaces close right after this enumeration because the engine's template has to be
// specialized from a scope that encloses it, and the specialization needs Tier to be declared
// already.
enum class Tier { Common, Rare, Epic };
}  // namespace
}  // namespace Tovarin

template <>
struct engine::EnumNames<Tovarin::Tier> {
    // The texts a cell may hold for a Tier; "Mythic" is not among them, which a test below uses as
    // a bad value.
    static constexpr engine::EnumMember<Tovarin::Tier> members[] = {
        {Tovarin::Tier::Common, "Common"}, {Tovarin::Tier::Rare, "Rare"}, {Tovarin::Tier::Epic, "Epic"}};
};

namespace Tovarin {
namespace {

using engine::LogLevel;
using Values = std::vector<std::string>;

// A record with array columns, an enumeration and a text.
class RewardRow : public BaseCsvData {
  public:
    std::string id = "none";
    int amount = 1;
    // A non-empty default lets the tests tell a kept array from one that was cleared or partly
    // filled.
    std::vector<int> steps = {9};
    std::vector<Tier> tiers;

    // Bind runs after the member initializers, so a field it leaves alone still has its default.
    explicit RewardRow(const CsvRecord& record) { Bind(*this, record); }

    static std::span<const ParseField<RewardRow>> ParseFields() {
        // Without a third entry the column name also serves as the field name in messages, as in
        // "field 'steps' with key 'steps'".
        static const ParseField<RewardRow> fields[] = {
            {"id", &RewardRow::id},
            {"amount", &RewardRow::amount},
            {"steps", &RewardRow::steps},
            {"tiers", &RewardRow::tiers},
        };
        return fields;
    }
};

TEST(ConfigRecords, ContinuationLinesFillArrayColumns) {
    engine::CapturingLogSink sink;
    // A line with an empty first cell continues the record above it. Only its non-empty cells are
    // added, so steps collects 10, 20 and 30, while amount skips the blank and gets 5 and 7.
    const std::vector<CsvRecord> records = ConfigLoader::parseConfig(
        "id,amount,steps,tiers\r\n"
        "first,5,10,Common\r\n"
        ",,20,Rare\r\n"
        ",7,30,\r\n"
        "second,,,\r\n");
    ASSERT_EQ(records.size(), 2u);
    // The carriage return at each line's end is one more (empty) column, named "".
    EXPECT_EQ(records[0], (CsvRecord{{"id", {"first"}},
                                     {"amount", {"5", "7"}},
                                     {"steps", {"10", "20", "30"}},
                                     {"tiers", {"Common", "Rare"}},
                                     {"", {""}}}));
    // The record line's own cells are stored even when blank, so each column holds one empty text,
    // which Bind takes as "keep the default".
    EXPECT_EQ(
        records[1],
        (CsvRecord{{"id", {"second"}}, {"amount", {""}}, {"steps", {""}}, {"tiers", {""}}, {"", {""}}}));

    const RewardRow first(records[0]);
    EXPECT_EQ(first.id, "first");
    EXPECT_EQ(first.amount, 5);  // a scalar column keeps the record line's value
    EXPECT_EQ(first.steps, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(first.tiers, (std::vector<Tier>{Tier::Common, Tier::Rare}));
    const RewardRow second(records[1]);
    EXPECT_EQ(second.amount, 1);  // empty cells keep the defaults
    EXPECT_EQ(second.steps, (std::vector<int>{9}));
    // Blank cells are normal input and are not logged.
    EXPECT_TRUE(sink.entries().empty());
}

TEST(ConfigRecords, BrokenTablesAreSkippedWithAWarningNotACrash) {
    engine::CapturingLogSink sink;
    const std::vector<CsvRecord> records = ConfigLoader::parseConfig(
        "name,level,name\n"
        ",7,\n"  // continues nothing
        ",,\n"   // carries no value: skipped without a word
        "Archer,2,Again\n"
        ",3,More\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (CsvRecord{{"name", {"Archer"}}, {"level", {"2", "3"}}}));
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Configuration table: column 'name' occurs twice; the second is skipped",
                  "Configuration table: line 2 continues a record before the first one; skipped"}));
    EXPECT_TRUE(ConfigLoader::parseConfig("").empty());
    // A header without data lines gives no records.
    EXPECT_TRUE(ConfigLoader::parseConfig("a,b\n").empty());
}

TEST(ConfigRecords, AMissingColumnIsLoggedAndKeepsTheDefault) {
    engine::CapturingLogSink sink;
    const AppConfigData app(CsvRecord{{"adsDelay", {"90"}}});
    EXPECT_EQ(app.AdsDelay, 90.0f);
    EXPECT_EQ(app.MinLevelToShow, 7);
    const RateUsConfigData rateUs(CsvRecord{});
    EXPECT_EQ(rateUs.showDelaySeconds, 259200);
    EXPECT_EQ(rateUs.minLevelToShow, 4);
    // Errors come in the order of each type's ParseFields table, one for each missing column.
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{"Cant find 'minLevelToShow' key for field 'MinLevelToShow'",
                                        "Cant find 'showDelaySeconds' key for field 'showDelaySeconds'",
                                        "Cant find 'minLevelToShow' key for field 'minLevelToShow'"}));
}

TEST(ConfigRecords, ABadValueLogsTheErrorAndTheFieldAndBindingGoesOn) {
    engine::CapturingLogSink sink;
    // Bind walks ParseFields and not the record, so adsDelay is bound before the bad
    // minLevelToShow; the row below shows binding going on after a failure.
    const AppConfigData app(CsvRecord{{"minLevelToShow", {"abc"}}, {"adsDelay", {"45.5"}}});
    EXPECT_EQ(app.MinLevelToShow, 7);
    EXPECT_EQ(app.AdsDelay, 45.5f);
    const RewardRow row(
        CsvRecord{{"id", {"x"}}, {"amount", {"3"}}, {"steps", {"10", "x"}}, {"tiers", {"Mythic"}}});
    EXPECT_EQ(row.amount, 3);
    EXPECT_EQ(row.steps, (std::vector<int>{9}));  // an array is replaced whole or not at all
    EXPECT_TRUE(row.tiers.empty());
    // Three fields fail (MinLevelToShow, steps and tiers), and each logs the exception and then
    // the field message: 3 * 2 = 6.
    ASSERT_EQ(sink.entries().size(), 6u);
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Exception, "'abc' is not a valid integer"},
        {LogLevel::Error,
         "Cant parse field 'MinLevelToShow' with key 'minLevelToShow' value of 'abc' to type 'int'"},
        {LogLevel::Exception, "'x' is not a valid integer"},
        {LogLevel::Error, "Cant parse field 'steps' with key 'steps' value of '10, x' to type 'int[]'"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink.entries()[i].level, expected[i].first);
        EXPECT_EQ(sink.entries()[i].text, expected[i].second);
    }
    // Only the start of the last message is compared, which leaves the type name printed for the
    // enumeration open.
    EXPECT_EQ(sink.entries()[5].level, LogLevel::Error);
    EXPECT_TRUE(
        sink.entries()[5].text.starts_with("Cant parse field 'tiers' with key 'tiers' value of 'Mythic'"));
}

TEST(ConfigRecords, NumbersAreReadInTheInvariantCulture) {
    // The refused texts expect 0 because that is the default of AdsDelay. Spaces around a number
    // are accepted, but a space inside it is not.
    const std::vector<std::tuple<std::string, float, bool>> cases = {
        {"1.5", 1.5f, true},    {" 2.25 ", 2.25f, true}, {"-3", -3.0f, true},
        {"1e2", 100.0f, true},  {"1,5", 0.0f, false},  // a decimal comma is not a number anywhere
        {"1 000", 0.0f, false},
    };
    for (const auto& [text, value, ok] : cases) {
        // A new sink for each case, so the error count starts at zero.
        engine::CapturingLogSink sink;
        const AppConfigData app(CsvRecord{{"adsDelay", {text}}, {"minLevelToShow", {"8"}}});
        EXPECT_EQ(app.AdsDelay, value) << text;
        // This column is bound after adsDelay, so the 8 shows that a refused number does not stop
        // the binding.
        EXPECT_EQ(app.MinLevelToShow, 8);
        // A refused number also logs an exception entry, but that has its own level and is not
        // counted here.
        EXPECT_EQ(sink.Count(LogLevel::Error), ok ? 0u : 1u) << text;
    }
}

}  // namespace
}  // namespace Tovarin
