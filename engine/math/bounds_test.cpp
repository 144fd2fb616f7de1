/*
 * Checks growing a box and the distance reported by the ray test, including origins inside the box
 * and rays that miss.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ContainsAndEncapsulate) {
    Bounds b(Vector3(0, 1, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, -1)));  // faces are inside
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 1, 0)));
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(5, 2, 1));
    // This box spans 9.5 to 10.5 in y, so just the upper y limit of the result changes.
    b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.max(), Vector3(5, 10.5f, 1));
}

TEST(BoundsTest, IntersectRayReportsEntryDistance) {
    Bounds box(Vector3::zero, Vector3(2, 2, 2));
    float distance = -1.0f;
    ASSERT_TRUE(box.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::forward), distance));
    // From z = -5 the ray meets the face at z = -1 after 4 units.
    EXPECT_FLOAT_EQ(distance, 4.0f);
    ASSERT_TRUE(box.IntersectRay(Ray(Vector3(0.5f, 0, 0), Vector3::right), distance));
    EXPECT_EQ(distance, 0.0f);  // starts inside
    // The box is behind this ray.
    EXPECT_FALSE(box.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::back)));
    EXPECT_FALSE(box.IntersectRay(Ray(Vector3(0, 3, -5), Vector3::forward)));
    EXPECT_TRUE(box.IntersectRay(Ray(Vector3(-5, -5, 0), Vector3(1, 1, 0))));
}

}  // namespace
}  // namespace engine
