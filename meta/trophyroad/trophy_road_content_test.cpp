/*
 * Checks the trophy road loader in two ways: the shipped file must load into a sensible road, and
 * small hand-built documents must be accepted or refused with the right message. The helpers
 * assemble a document from a valid set of XP fields and a list of levels, so a case can spell out
 * just the part it breaks. Parse stops at the first fault, so each refused body carries a single
 * one.
 */
#include "meta/trophyroad/trophy_road_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

// Ends with a comma so that the levels field can follow directly.
const char* kArrays =
    R"("xpPerTroop": 5, "xpPerHero": 10, "xpPerTroopUpgrade": [5], "xpPerHeroUpgrade": [10], )";

// Adds the outer braces and returns the error text, or an empty string if the text was accepted.
// Any other exception type passes through and fails the test.
std::string ErrorOf(const std::string& body) {
    try {
        TrophyRoadContent::Parse("{" + body + "}", "trophy_road.json");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

std::string Levels(const std::string& levels) {
    return std::string(kArrays) + R"("levels": [)" + levels + "]";
}

// Demands at least two levels first, because the checks below index into the list and the rising
// order needs a pair to compare.
TEST(TrophyRoadContentTest, TheShippedRoadLoadsFromZeroWithRisingThresholds) {
    const TrophyRoadContent content = TrophyRoadContent::LoadDefault();
    ASSERT_GE(content.levels.size(), 2u);
    EXPECT_EQ(content.levels[0].neededXP, 0);
    for (size_t i = 1; i < content.levels.size(); ++i)
        EXPECT_GT(content.levels[i].neededXP, content.levels[i - 1].neededXP) << i;
    EXPECT_FALSE(content.xpPerTroopUpgrade.empty());
    EXPECT_FALSE(content.xpPerHeroUpgrade.empty());
}

TEST(TrophyRoadContentTest, AFaultyRoadIsRefusedNamingTheFileAndField) {
    const std::string level0 = R"({"neededXP": 0, "common": {"softCoins": 100}, "vip": {"hardCoins": 5}})";
    // Together with level0 this makes a valid road that covers a hero reward as well as plain
    // amounts.
    const std::string level20 =
        R"({"neededXP": 20, "common": {"troopsChests": 1}, "vip": {"hero": "Golem", "heroesCount": 2}})";
    struct Case {
        std::string body;
        const char* error;  // empty: accepted
    };
    // Level faults sit next to faults in the XP tables. The last two bodies write their fields out
    // by hand because the shared prefix always supplies both tables.
    const Case cases[] = {
        {Levels(level0 + "," + level20), ""},
        {Levels(R"({"neededXP": 5, "common": {"softCoins": 1}, "vip": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].neededXP: must be 0 for the first level"},
        {Levels(level0 + "," + level0),
         "trophy_road.json: levels[1].neededXP: must be above the level before (0)"},
        {Levels(R"({"neededXP": 0, "common": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].vip: missing"},
        {Levels(R"({"neededXP": 0, "common": {}, "vip": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].common: grants nothing"},
        {Levels(R"({"neededXP": 0, "common": {"softCoins": -1}, "vip": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].common.softCoins: must be from 0 to"},
        {Levels(R"({"neededXP": 0, "common": {"heroesCount": 1}, "vip": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].common.hero: missing"},
        {Levels(R"({"neededXP": 0, "common": {"hero": "Golem"}, "vip": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].common.heroesCount: must be at least 1 with a hero"},
        {Levels(R"({"neededXP": 0, "common": {"coins": 1}, "vip": {"softCoins": 1}})"),
         "trophy_road.json: levels[0].common.coins: unknown field"},
        {Levels(""), "trophy_road.json: levels: must hold at least one level"},
        {R"("xpPerTroop": 5, "xpPerHero": 10, "xpPerTroopUpgrade": [], "xpPerHeroUpgrade": [10], "levels": [)" +
             level0 + "]",
         "trophy_road.json: xpPerTroopUpgrade: must hold at least one entry"},
        {R"("xpPerTroop": 5, "xpPerHero": 10, "xpPerTroopUpgrade": [1], "levels": [)" + level0 + "]",
         "trophy_road.json: xpPerHeroUpgrade: missing"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.body);
        // An accepted body must give no error at all. Otherwise the message has to start with the
        // expected text, since rfind from position 0 matches only there; this lets the negative
        // amount case leave out the upper limit that follows "from 0 to".
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.body;
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace Tovarin
