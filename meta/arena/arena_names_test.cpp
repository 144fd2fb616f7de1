/*
 * Checks the two name makers, nicks built letter by letter and full names drawn from lists, mostly
 * by drawing many samples and testing a rule that must hold for each. Fixed seeds make every run
 * see the same samples. The last tests feed bad list texts to the parser and load the shipped
 * lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/json/content_reader.h"
#include "engine/math/random.h"
#include "meta/arena/nick_generator.h"
#include "meta/arena/random_name.h"

namespace Tovarin {
namespace {

bool IsVowel(char letter) {
    // Lowering first classes the capital that opens a nick like the letters after it. The cast
    // matters because std::tolower is undefined for a negative char.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::find(NickGenerator::kVowels.begin(), NickGenerator::kVowels.end(), lower) !=
           NickGenerator::kVowels.end();
}

TEST(NickGeneratorTest, NicksAreACapitalThenVowelsAndConsonantsTakingTurns) {
    NickGenerator nicks(7);
    bool startedWithVowel = false, startedWithConsonant = false;
    for (int i = 0; i < 200; ++i) {
        // Lengths run 5, 6, 7 in turn, so odd and even nicks are both covered.
        const int length = 5 + i % 3;
        const std::string nick = nicks.Generate(length);
        ASSERT_EQ(static_cast<int>(nick.size()), length);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(nick[0]))) << nick;
        for (size_t k = 1; k < nick.size(); ++k) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(nick[k]))) << nick;
            // Neighbours must differ in kind, so the first letter decides the pattern of the whole
            // nick.
            EXPECT_NE(IsVowel(nick[k]), IsVowel(nick[k - 1])) << nick;
        }
        (IsVowel(nick[0]) ? startedWithVowel : startedWithConsonant) = true;
    }
    // Both patterns must turn up among the 200 nicks.
    EXPECT_TRUE(startedWithVowel);
    EXPECT_TRUE(startedWithConsonant);
    EXPECT_EQ(nicks.Generate(0), "");
}

TEST(NickGeneratorTest, OneSeedGivesOneSequence) {
    // Ten nicks are joined per generator, so one chance match between seeds 42 and 43 cannot fail
    // the test.
    NickGenerator a(42), b(42), c(43);
    std::string fromA, fromB, fromC;
    for (int i = 0; i < 10; ++i) {
        fromA += a.Generate(6);
        fromB += b.Generate(6);
        fromC += c.Generate(6);
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

RandomName::NameList Lists() {
    RandomName::NameList list;
    list.boys = {"Adam", "Ben"};
    list.girls = {"Cora"};
    list.last = {"Stone"};
    return list;
}

TEST(RandomNameTest, NamesJoinFirstMiddlePartsAndLastWithBlanks) {
    engine::Random random(3);
    RandomName names(random, Lists());
    EXPECT_EQ(names.Generate(RandomName::Sex::Female, 0, false), "Cora Stone");
    // With one girl's name and one last name in the lists, the result is fixed whatever is drawn,
    // and the count of 2 shows as two extra names.
    EXPECT_EQ(names.Generate(RandomName::Sex::Female, 2, false), "Cora Cora Cora Stone");
    const std::string male = names.Generate(RandomName::Sex::Male, 0, false);
    EXPECT_TRUE(male == "Adam Stone" || male == "Ben Stone") << male;
    // Initials come from A to Y.
    for (int i = 0; i < 300; ++i) {
        const std::string name = names.Generate(RandomName::Sex::Female, 1, true);
        // The X holds the place of any initial: 13 characters, the initial at index 5 and its dot
        // at 6. The assert stops the test before a shorter name is indexed.
        ASSERT_EQ(name.size(), std::string("Cora X. Stone").size()) << name;
        EXPECT_GE(name[5], 'A');
        EXPECT_LE(name[5], 'Y');
        EXPECT_EQ(name[6], '.');
    }
}

TEST(RandomNameTest, TheNameListsAreCheckedAtLoad) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"boys": ["A"], "girls": ["B"]})", "names: last: missing"},
             Case{R"({"boys": [], "girls": ["B"], "last": ["C"]})",
                  "names: boys: must hold at least one name"},
             Case{R"({"boys": ["A"], "girls": [""], "last": ["C"]})", "names: girls[0]: must not be empty"},
             Case{R"({"boys": ["A"], "girls": [7], "last": ["C"]})", "names: girls[0]: must be a text"},
             Case{R"({"boys": ["A"], "girls": ["B"], "last": ["C"], "middle": []})",
                  "names: middle: unknown field"},
             Case{R"([1])", "names: "},
         }) {
        SCOPED_TRACE(c.text);
        try {
            RandomName::NameList::Parse(c.text, "names");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            // The expected text need only occur in the message, so the last case, a list instead
            // of an object, pins just the "names: " prefix.
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(RandomNameTest, TheShippedNamesAreThreeNonEmptyLists) {
    const RandomName::NameList list = RandomName::NameList::LoadResource();
    EXPECT_FALSE(list.boys.empty());
    EXPECT_FALSE(list.girls.empty());
    EXPECT_FALSE(list.last.empty());
}

}  // namespace
}  // namespace Tovarin
