/*
 * Pins the edge rules of Rect: which borders count as inside, when neighbours overlap, and which
 * edge a setter leaves alone.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsIsHalfOpen) {
    Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The maximum corner is (10 + 30, 20 + 40) = (40, 60), so x = 40 or y = 60 is already outside.
    const Case cases[] = {{{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
                          {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 40}, true}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.max(), Vector2(40, 60));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edge
    EXPECT_FALSE(r.Overlaps(Rect(0, -5, 10, 5)));
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
    Rect r(0, 0, 10, 10);
    // Width becomes 10 + (0 - 4) = 6, leaving xMax at 10.
    r.set_xMin(4);
    r.set_yMax(6);
    EXPECT_EQ(r, Rect::MinMaxRect(4, 0, 10, 6));
}

}  // namespace
}  // namespace engine
