/*
 * Tests the validation of the two box definitions by feeding JSON texts to LootBoxesContent::Parse
 * and comparing the reported fault. Document builds a text around a few varied values, and ErrorOf
 * turns the outcome of parsing into a string the tests can compare. One test instead loads the
 * default content, so a bad edit to that data fails here too.
 */
#include "meta/lootbox/loot_boxes_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

// Delay and modifier are pasted in as raw JSON, so a case can pass a wrong shape such as [3, 0].
// The hero box keeps a valid delay, 4 hours x 0.7 = 2.8 hours, so a delay fault can only come from
// the troop box.
std::string Document(const std::string& delay, const std::string& modifier,
                     const std::string& heroName = "HeroBox") {
    return R"({"troopBox": {"boxName": "TroopBox", "openDelay": )" + delay + R"(, "vipOpenDelayModifier": )" +
           modifier + R"(, "icon": "I", "available": "A", "waiting": "W"},
 "heroBox": {"boxName": ")" +
           heroName +
           R"(", "openDelay": [4, 0, 0], "vipOpenDelayModifier": 0.7, "icon": "I", "available": "A", "waiting": "W"}})";
}

std::string ErrorOf(const std::string& text) {
    try {
        LootBoxesContent::Parse(text, "boxes.json");
    } catch (const engine::ContentError& e) {
        // Only ContentError is turned into text; any other exception escapes and fails the test.
        return e.what();
    }
    return "";
}

TEST(LootBoxesContentTest, TheShippedBoxesLoad) {
    LootBoxesContent content = LootBoxesContent::LoadDefault();
    EXPECT_EQ(content.troopBox.cardType, CardType::Troops);
    // CardType::Troops is the default of Box::cardType, so this check shows that loading sets the
    // hero box's type.
    EXPECT_EQ(content.heroBox.cardType, CardType::Hero);
    EXPECT_NE(content.troopBox.boxName, content.heroBox.boxName);
}

// The delay and its VIP form must each be at least an hour and under a day; the modifier in (0, 1].
TEST(LootBoxesContentTest, DelaysAndModifiersOutsideTheirRangesAreRefusedByName) {
    struct Case {
        const char* delay;
        const char* modifier;
        const char* error;  // empty: accepted
    };
    // The accepted rows sit on or near the limits: 2 hours x 0.5 is exactly 1 hour, and 23:59:59 x
    // 1 stays just under a day. [0, 30, 0] has valid components but too short a total, while 1
    // hour x 0.7 gives 42 minutes and so fails only in its VIP form.
    const Case cases[] = {
        {"[3, 0, 0]", "0.7", ""},
        {"[23, 59, 59]", "1", ""},
        {"[2, 0, 0]", "0.5", ""},
        {"[24, 0, 0]", "0.7", "boxes.json: troopBox.openDelay[0]: must be from 0 to 23"},
        {"[0, 30, 0]", "0.7", "boxes.json: troopBox.openDelay: must be at least 1 hour and under 24 hours"},
        {"[1, 0, 0]", "0.7", "boxes.json: troopBox.vipOpenDelayModifier: makes the VIP delay"},
        {"[3, 0, 0]", "0", "boxes.json: troopBox.vipOpenDelayModifier: must be above 0 and at most 1"},
        {"[3, 0, 0]", "1.5", "boxes.json: troopBox.vipOpenDelayModifier: must be above 0 and at most 1"},
        {"[3, 0]", "0.7", "boxes.json: troopBox.openDelay: must hold hours, minutes and seconds"},
        {"[3, 0, 0.5]", "0.7", "boxes.json: troopBox.openDelay[2]: must be a whole number"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(Document(c.delay, c.modifier));
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.delay << " x " << c.modifier;
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.delay << " x " << c.modifier << ": " << error;
    }
}

TEST(LootBoxesContentTest, BothBoxesNeedNamesOfTheirOwn) {
    EXPECT_EQ(ErrorOf(Document("[3, 0, 0]", "0.7", "TroopBox")),
              "boxes.json: heroBox.boxName: must differ from troopBox.boxName");
    EXPECT_EQ(ErrorOf(Document("[3, 0, 0]", "0.7", "")), "boxes.json: heroBox.boxName: must not be empty");
    // The hero box is absent here as well, yet the fault expected first is the troop box's missing
    // name.
    EXPECT_EQ(ErrorOf(R"({"troopBox": {}})"), "boxes.json: troopBox.boxName: missing");
}

}  // namespace
}  // namespace Tovarin
