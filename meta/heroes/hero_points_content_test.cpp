/*
 * Checks that the shipped hero points load and that faulty content is refused with an exact
 * message. The faulty cases go to Parse as text under the name "points.json", so no such file is
 * needed.
 */
#include "meta/heroes/hero_points_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

TEST(HeroPointsContentTest, TheShippedPointsLoad) {
    HeroPointsContent content = HeroPointsContent::LoadDefault();
    ASSERT_FALSE(content.points.empty());
    EXPECT_GT(content.size, 0);
    // The player's side of the field is z < 0.
    for (const HeroPointsContent::Point& point : content.points) EXPECT_LT(point.position.z, 0);
}

TEST(HeroPointsContentTest, BadContentNamesTheFileAndField) {
    // Has no outer braces and no points, so each case can close it its own way; with the braces
    // alone, points is missing.
    const std::string good = R"("highlightColor": [1, 1, 0, 1], "colorPropertyName": "_Color", "size": 2)";
    // Only the first fault is reported: the last two cases also have empty points, but the colour
    // and the size are checked earlier.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{" + good + "}", "points.json: points: missing"},
        {"{" + good + R"(, "points": []})", "points.json: points: must hold at least one point"},
        {"{" + good + R"(, "points": [{"position": [0, 0], "rotationY": 0}]})",
         "points.json: points[0].position: must hold 3 numbers"},
        {"{" + good + R"(, "points": [{"position": [0, 0, -2], "rotationY": 0, "hero": "Wizard"}]})",
         "points.json: points[0].hero: unknown field"},
        {R"({"highlightColor": [1, 2, 0, 1], "colorPropertyName": "_Color", "size": 2, "points": []})",
         "points.json: highlightColor[1]: must be from 0 to 1"},
        {R"({"highlightColor": [1, 1, 0, 1], "colorPropertyName": "_Color", "size": 0, "points": []})",
         "points.json: size: must be above 0"},
    };
    for (const auto& c : cases) {
        try {
            HeroPointsContent::Parse(c.text, "points.json");
            // Reached only when Parse accepted the text. It records a failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace Tovarin
