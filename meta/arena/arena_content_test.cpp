/*
 * Checks the curve parser on a small valid text, on altered copies that must each be refused with
 * a telling message, and on the shipped content. The faulty texts are made by With, which swaps
 * one fragment of the valid text, so each case differs from it in a single place. The last test
 * goes through LoadDefault and so needs the real content file and name resource.
 */
#include "meta/arena/arena_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

const char* kCurves = R"({
  "maxArmyIndexPerArmyRating": [{"time": 0, "value": 1}, {"time": 10, "value": 3}],
  "expectedRatingPerArmyRating": [{"time": 0, "value": 100}],
  "expectedArmyRatingPerRatingPosition": [{"time": 1, "value": 5000, "inTangent": 0, "outTangent": -2}],
  "expectedRatingPerRatingPosition": [{"time": 1, "value": 3000}, {"time": 100, "value": 2000}]
})";

// The fragment must occur in kCurves character for character, spaces included: otherwise find
// returns npos and replace throws std::out_of_range. Only the first occurrence is changed.
std::string With(const std::string& from, const std::string& to) {
    std::string text = kCurves;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(ArenaContentTest, TheFourCurvesAreRead) {
    const ArenaContent content = ArenaContent::ParseCurves(kCurves, "arena.json");
    EXPECT_FLOAT_EQ(content.maxArmyIndexPerArmyRating.Evaluate(10), 3);
    // A curve with a single key holds that key's value everywhere, so time 50 still gives the 100
    // set at time 0.
    EXPECT_FLOAT_EQ(content.expectedRatingPerArmyRating.Evaluate(50), 100);
    EXPECT_FLOAT_EQ(content.expectedArmyRatingPerRatingPosition[0].outTangent, -2);
    EXPECT_FLOAT_EQ(content.expectedRatingPerRatingPosition.Evaluate(100), 2000);
}

// Two of the cases break the bound of 1: one has a key at 0.5, the other has valid keys but leaves
// the first with a slope of -5, so the samples just after time 0 are already well under 1. The
// repeated time 1 shows that times must rise strictly, not merely never fall.
TEST(ArenaContentTest, FaultsNameTheFileAndTheField) {
    // The error is a fragment looked for inside the message, so a case can leave out the file name
    // or the end of the wording.
    struct Case {
        std::string text;
        const char* error;
    };
    for (const Case& c : {
             Case{
                 With(R"({"time": 0, "value": 1}, {"time": 10, "value": 3})", R"({"time": 0, "value": 0.5})"),
                 "arena.json: maxArmyIndexPerArmyRating: must stay at 1 or more"},
             // Keys at 1 and 3 with a steep tangent dip below 1 between them.
             Case{With(R"({"time": 0, "value": 1}, {"time": 10, "value": 3})",
                       R"({"time": 0, "value": 1, "outTangent": -5}, {"time": 10, "value": 3})"),
                  "maxArmyIndexPerArmyRating: must stay at 1 or more"},
             Case{With(R"("expectedRatingPerArmyRating": [{"time": 0, "value": 100}])",
                       R"("expectedRatingPerArmyRating": [])"),
                  "arena.json: expectedRatingPerArmyRating: needs at least one key"},
             Case{With(R"({"time": 100, "value": 2000})", R"({"time": 1, "value": 2000})"),
                  "expectedRatingPerRatingPosition[1].time: must be above the previous time"},
             Case{With(R"("expectedRatingPerArmyRating")", R"("expectedRatingPerArmyRatings")"),
                  "expectedRatingPerArmyRatings: unknown field"},
             Case{With(R"("value": 5000)", R"("value": "high")"),
                  "expectedArmyRatingPerRatingPosition[0].value"},
         }) {
        // Prints the faulty text with a failure, since all cases share the same assertion lines.
        SCOPED_TRACE(c.text);
        try {
            ArenaContent::ParseCurves(c.text, "arena.json");
            // Reached only when the parser returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(ArenaContentTest, TheShippedCurvesAndNamesLoad) {
    const ArenaContent content = ArenaContent::LoadDefault();
    EXPECT_GE(ArenaContent::LowestValue(content.maxArmyIndexPerArmyRating), 1.0f);
    // The position curve must cover the positions the army curve hands it.
    EXPECT_GT(content.expectedRatingPerRatingPosition.Evaluate(1),
              content.expectedRatingPerRatingPosition.Evaluate(9000));
    // ParseCurves never fills the names, so this shows that LoadDefault also read the name
    // resource.
    EXPECT_FALSE(content.names.boys.empty());
}

}  // namespace
}  // namespace Tovarin
