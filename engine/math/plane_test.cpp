/*
 * Checks the sign of plane distances and the three outcomes of Raycast: a hit, a plane behind the
 * origin and a parallel ray.
 */
#include "engine/math/plane.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlaneTest, RaycastHitsOnlyInFront) {
    Plane ground(Vector3::up, Vector3(0, 2, 0));
    EXPECT_EQ(ground.distance, -2.0f);
    EXPECT_EQ(ground.GetDistanceToPoint(Vector3(5, 7, 1)), 5.0f);
    EXPECT_EQ(ground.GetDistanceToPoint(Vector3(0, -1, 0)), -3.0f);

    float enter = -1.0f;
    // The direction has length 2, yet enter must be the true distance 10, not 5 direction lengths.
    Ray down(Vector3(1, 12, 3), Vector3(0, -2, 0));
    ASSERT_TRUE(ground.Raycast(down, enter));
    EXPECT_FLOAT_EQ(enter, 10.0f);
    EXPECT_EQ(down.GetPoint(enter), Vector3(1, 2, 3));

    Ray away(Vector3(0, 12, 0), Vector3::up);
    EXPECT_FALSE(ground.Raycast(away, enter));
    EXPECT_FLOAT_EQ(enter, -10.0f);

    // enter still holds -10 here, so the 0 below proves it is written on a miss.
    Ray parallel(Vector3(0, 12, 0), Vector3::forward);
    EXPECT_FALSE(ground.Raycast(parallel, enter));
    EXPECT_EQ(enter, 0.0f);
}

}  // namespace
}  // namespace engine
