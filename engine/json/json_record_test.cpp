/*
 * Checks the JSON record mapping by writing sample records to exact texts and reading documents
 * back, including incomplete, malformed and ill-typed ones. The record types at the top cover the
 * mapped kinds, and most of them carry their own field list. Comparing whole texts pins key order
 * and number format at once, and also stands in for an equality operator the larger records do not
 * have. Tests that care about warnings create a log sink before they read.
 */
#include "engine/json/json_record.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// Has no field list of its own, so it exercises the JsonFields route for types that cannot be
// edited.
struct Position {
    float x = 0, y = 0, z = 0;
};

struct Squad {
    std::string name;
    int level = 0;
    static constexpr auto fields =
        std::make_tuple(Field("name", &Squad::name), Field("level", &Squad::level));
    // Lets the tests compare whole squad vectors with EXPECT_EQ.
    bool operator==(const Squad&) const = default;
};

struct Wallet {
    int softCoin = 0;
    int hardCoin = 0;
    Position flagPosition;
    bool firstPurchase = false;
    std::vector<Squad> squads;
    // A default other than zero shows whether a missing key kept the record's value or cleared it.
    int leftTries = 5;
    static constexpr auto fields = std::make_tuple(
        Field("softCoin", &Wallet::softCoin), Field("hardCoin", &Wallet::hardCoin),
        Field("flagPosition", &Wallet::flagPosition), Field("firstPurchase", &Wallet::firstPurchase),
        Field("squads", &Wallet::squads), Field("leftTries", &Wallet::leftTries));
};

enum class Mode { Normal = 0, Hard = 1 };

struct Track {
    Mode mode = Mode::Normal;
    int cycle = 0;
    static constexpr auto fields =
        std::make_tuple(Field("mode", &Track::mode), Field("cycle", &Track::cycle));
};

// Gathers the kinds Wallet lacks: nullable members, dates, an enumeration, wide and unsigned
// integers, a double and a string map.
struct NamedSave {
    std::optional<std::string> nickname;
    DateTime when;
    DateTime never;
    Mode mode = Mode::Normal;
    std::unique_ptr<Track> best;
    std::optional<std::vector<int>> history;
    std::int64_t total = 0;
    std::uint32_t xp = 0;
    float ratio = 0;
    float gap = 0;
    double precise = 0;
    std::map<std::string, int> counts;
    static constexpr auto fields = std::make_tuple(
        Field("nickname", &NamedSave::nickname), Field("when", &NamedSave::when),
        Field("never", &NamedSave::never), Field("mode", &NamedSave::mode), Field("best", &NamedSave::best),
        Field("history", &NamedSave::history), Field("total", &NamedSave::total), Field("xp", &NamedSave::xp),
        Field("ratio", &NamedSave::ratio), Field("gap", &NamedSave::gap),
        Field("precise", &NamedSave::precise), Field("counts", &NamedSave::counts));
};

}  // namespace

// The unnamed namespace is closed around this because a specialisation must be declared in a
// namespace that encloses the primary template, here engine. It also has to come before the first
// use that would instantiate JsonFields<Position>.
template <>
struct JsonFields<Position> {
    static constexpr auto fields =
        std::make_tuple(Field("x", &Position::x), Field("y", &Position::y), Field("z", &Position::z));
};

namespace {

// The expected text is exact: no blanks, keys in field order, and 0.0 rather than 0 because floats
// are stored as JSON doubles.
constexpr const char* kWalletText =
    R"({"softCoin":150,"hardCoin":5,"flagPosition":{"x":1.5,"y":0.0,"z":-0.1},"firstPurchase":true,)"
    R"("squads":[{"name":"Archer","level":2},{"name":"","level":-1}],"leftTries":5})";

// leftTries is left at its default of 5, which kWalletText also contains.
Wallet SampleWallet() {
    Wallet w;
    w.softCoin = 150;
    w.hardCoin = 5;
    w.flagPosition = {1.5f, 0.0f, -0.1f};
    w.firstPurchase = true;
    w.squads = {{"Archer", 2}, {"", -1}};
    return w;
}

TEST(JsonRecord, FixedDocumentIsWrittenInFieldOrderAndReadBack) {
    EXPECT_EQ(ToJson(SampleWallet()), kWalletText);

    Wallet read;
    ASSERT_TRUE(FromJson(kWalletText, read));
    EXPECT_EQ(read.softCoin, 150);
    EXPECT_EQ(read.flagPosition.z, -0.1f);
    EXPECT_TRUE(read.firstPurchase);
    EXPECT_EQ(read.squads, SampleWallet().squads);
    // Writing the record again also covers the fields not compared one by one above.
    EXPECT_EQ(ToJson(read), kWalletText);
}

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Wallet read;
    // The nested object is partial as well: only y is overwritten, and the whole number 2 is
    // accepted for a float.
    ASSERT_TRUE(FromJson(R"({"hardCoin":7,"flagPosition":{"y":2},"somethingElse":[1]})", read));
    EXPECT_EQ(read.hardCoin, 7);
    EXPECT_EQ(read.softCoin, 0);
    EXPECT_EQ(read.leftTries, 5);
    EXPECT_EQ(read.flagPosition.y, 2.0f);
    EXPECT_EQ(read.flagPosition.x, 0.0f);
    EXPECT_TRUE(read.squads.empty());
}

// The texts fail at two stages. "[1,2]" and "null" are valid JSON but not objects, so
// FromJsonValue refuses them before any field is read; the others already fail in Parse. Both
// stages must fill in the error.
TEST(JsonRecord, MalformedTextLeavesTheRecordUntouched) {
    // A number beyond double's range is refused too, not thrown past the reader.
    const char* texts[] = {
        R"({"softCoin":)",       "",           "[1,2]", "null", R"({"softCoin":1} trailing)",
        R"({"softCoin":1e999})", R"([-1E400])"};
    for (const char* text : texts) {
        Wallet w = SampleWallet();
        std::string error;
        EXPECT_FALSE(FromJson(text, w, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(ToJson(w), kWalletText) << text;
    }
}

TEST(JsonRecord, BadFieldsAreReportedAndKeepTheirValue) {
    CapturingLogSink sink;
    Wallet w;
    ASSERT_TRUE(FromJson(R"({"softCoin":"many","hardCoin":3000000000,"leftTries":2.0,)"
                         R"("squads":[{"name":"A","level":1},{"name":"B","level":"x"}]})",
                         w));
    // Both coins end at 0 because that was their value before the read: one value has the wrong
    // kind, the other is above the int limit of 2147483647.
    EXPECT_EQ(w.softCoin, 0);
    EXPECT_EQ(w.hardCoin, 0);
    EXPECT_EQ(w.leftTries, 2);       // an integral number written as 2.0 still reads
    ASSERT_EQ(w.squads.size(), 2u);  // a bad element keeps its place
    EXPECT_EQ(w.squads[1].name, "B");
    // The vector is built anew from default elements, so a refused level shows Squad's default of
    // 0.
    EXPECT_EQ(w.squads[1].level, 0);
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "JSON field 'softCoin' holds a text where an integer in range belongs; the value is kept",
                  "JSON field 'hardCoin' holds a number where an integer in range belongs; the value is kept",
                  "JSON field 'squads[1].level' holds a text where an integer in range belongs; the value is "
                  "kept"}));
}

TEST(JsonRecord, NamedSaveValueKinds) {
    NamedSave save;
    save.when = DateTime(2026, 12, 27, 15, 28, 46, 500, DateTimeKind::Utc);
    save.mode = Mode::Hard;
    // This is 2^53 + 1, so a detour through double on either side would change it.
    save.total = 9007199254740993;  // not exact as a double
    // Above the signed 32-bit limit, so it has to take the unsigned path.
    save.xp = 4000000000u;
    save.ratio = 0.1f;
    save.gap = std::nanf("");
    save.precise = 0.1 + 0.2;
    // Inserted as b, a but written as a, b, because std::map iterates in key order.
    save.counts = {{"b", 2}, {"a", 1}};
    const std::string text =
        R"({"nickname":null,"when":"2026-12-27T15:28:46.5Z","never":"0001-01-01T00:00:00",)"
        R"("mode":1,"best":null,)"
        R"("history":null,"total":9007199254740993,"xp":4000000000,"ratio":0.1,"gap":"NaN",)"
        R"("precise":0.30000000000000004,"counts":{"a":1,"b":2}})";
    EXPECT_EQ(ToJson(save), text);

    CapturingLogSink sink;
    NamedSave read;
    // The target starts with values in its nullable members, so the nulls in the text must
    // actively reset them. A missing key would have left them in place.
    read.nickname = "old";
    read.best = std::make_unique<Track>();
    read.never = DateTime(2000, 1, 1, DateTimeKind::Utc);
    ASSERT_TRUE(FromJson(text, read));
    EXPECT_TRUE(sink.entries().empty());
    EXPECT_FALSE(read.nickname.has_value());
    EXPECT_EQ(read.best, nullptr);
    EXPECT_EQ(read.when, save.when);
    EXPECT_EQ(read.when.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(read.never, DateTime());
    EXPECT_EQ(read.never.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(read.total, save.total);
    EXPECT_EQ(read.xp, save.xp);
    EXPECT_TRUE(std::isnan(read.gap));
    EXPECT_EQ(read.precise, save.precise);
    // Comparing texts also works for gap, since NaN is never equal to itself.
    EXPECT_EQ(ToJson(read), text);

    // Reads into the same record again. best is null by now, so Read has to create a Track before
    // filling it.
    ASSERT_TRUE(FromJson(R"({"nickname":"Bo","best":{"mode":1,"cycle":3},"history":[4,5]})", read));
    EXPECT_EQ(read.nickname, "Bo");
    ASSERT_NE(read.best, nullptr);
    EXPECT_EQ(read.best->mode, Mode::Hard);
    EXPECT_EQ(read.best->cycle, 3);
    EXPECT_EQ(read.history, (std::vector<int>{4, 5}));
}

TEST(JsonRecord, NullableDocuments) {
    std::unique_ptr<Track> track = std::make_unique<Track>();
    EXPECT_EQ(ToJson(std::unique_ptr<Track>()), "null");
    ASSERT_TRUE(FromJson("null", track));
    EXPECT_EQ(track, nullptr);
    // The pointer was reset by the previous read, so this starts from a new Track, and only cycle
    // differs from its defaults.
    ASSERT_TRUE(FromJson(R"({"cycle":2})", track));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->cycle, 2);
    // For a pointer to a record the top level must be null or an object, so an array is refused
    // outright instead of being logged as a bad field.
    EXPECT_FALSE(FromJson("[]", track));
}

}  // namespace
}  // namespace engine
