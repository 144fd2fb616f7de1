/*
 * Checks the float and integer vector types against small cases worked out by hand. The cases
 * cover normalizing near zero, the handedness of the axes, movement and clamping limits, and the
 * integer types' conversions and hashing. Each test builds its own values, so they can run in any
 * order.
 */
#include "engine/math/vector3.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3_int.h"
#include "engine/math/vector4.h"

namespace engine {
namespace {

TEST(VectorTest, NormalizedKeepsTinyVectorsAtZero) {
    // The length is 5, so the components become 3/5 and 4/5; the next two inputs are too short to
    // have a usable direction and give zero.
    EXPECT_EQ(Vector3(0.0f, 3.0f, 4.0f).normalized(), Vector3(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero);
    EXPECT_EQ(Vector2(0.0f, 5e-6f).normalized(), Vector2::zero);
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 2.0f).normalized(), Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(VectorTest, AxesFormALeftHandedFrame) {
    // The order of the operands fixes the sign: swapping them would give left instead of right.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(-Vector3::forward, Vector3::back);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3(1.0f, 0.0f, 1.0f)), 45.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2::left), 180.0f);
    // A zero vector has no direction, and the angle is expected to be 0 rather than NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
}

TEST(VectorTest, MovementHelpersStopAtTheirLimits) {
    Vector3 from(0.0f, 0.0f, 0.0f);
    Vector3 to(0.0f, 0.0f, 10.0f);
    EXPECT_EQ(Vector3::MoveTowards(from, to, 4.0f), Vector3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(Vector3::MoveTowards(from, to, 40.0f), to);
    // A negative step moves away from the target and is not stopped by it.
    EXPECT_EQ(Vector3::MoveTowards(from, to, -1.0f), Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(Vector3::Lerp(from, to, 2.0f), to);
    EXPECT_EQ(Vector3::LerpUnclamped(from, to, 2.0f), Vector3(0.0f, 0.0f, 20.0f));
    // The length is 10, so halving each component brings it to the limit of 5; the shorter vector
    // on the next line stays unchanged.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 6.0f, 8.0f), 5.0f), Vector3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 3.0f, 0.0f), 5.0f), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(3.0f, 4.0f), 2.5f), Vector2(1.5f, 2.0f));
    EXPECT_EQ(Vector3::Distance(Vector3::one, Vector3(1.0f, 4.0f, 5.0f)), 5.0f);
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1.0f, 2.0f, 3.0f), Vector3::up), Vector3(1.0f, 0.0f, 3.0f));
}

TEST(VectorTest, IntVectorsWidenAndHash) {
    Vector2 widened = Vector2Int(3, -4);
    EXPECT_EQ(widened, Vector2(3.0f, -4.0f));
    EXPECT_EQ(Vector2Int(3, -4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -2.5f)), Vector2Int(2, -2));
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.5f, 1.5f, 2.0f)), Vector3Int(-1, 1, 2));
    // The repeated entry collapses, which needs hash and equality to agree, while the swapped one
    // stays separate.
    std::unordered_set<Vector2Int> cells{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(cells.size(), 2u);
    std::unordered_set<Vector3Int> cubes{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
    EXPECT_EQ(cubes.size(), 2u);
}

}  // namespace
}  // namespace engine
