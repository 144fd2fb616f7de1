/*
 * Checks rotations mostly by their effect on vectors, or against a second way of building the same
 * rotation, so few raw components appear. The axis and Euler tests fix the handedness and order
 * that the later tests lean on, since these use Euler to state expected results. Degenerate
 * inputs, such as zero, parallel and opposite directions, are covered beside the ordinary ones.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// q and -q are the same rotation: compare componentwise after aligning the signs.
void ExpectSameRotation(Quaternion a, Quaternion b, float tol = kTol) {
    // Without the flip, equal rotations with opposite signs would differ in every nonzero
    // component.
    if (Quaternion::Dot(a, b) < 0.0f) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
    EXPECT_NEAR(a.w, b.w, tol);
}

TEST(QuaternionTest, EulerFollowsTheWorldAxes) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Euler(0, -90, 0) * Vector3::forward, Vector3::left);
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    ExpectNear(Quaternion::identity * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {80, -30, 120}, {0, 0, 0}};
    for (Vector3 e : angles) {
        // The rightmost factor acts first, so this product spells out Z, then X, then Y.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                              Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        ExpectSameRotation(Quaternion::Euler(e), composed);
    }
    // Pitch then yaw: looking 90 degrees right and 30 degrees down.
    Vector3 v = Quaternion::Euler(30, 90, 0) * Vector3::forward;
    // Pitch lowers forward to (0, -0.5, 0.866), then yaw swings the Z part onto X.
    ExpectNear(v, Vector3(std::cos(30 * Mathf::Deg2Rad), -std::sin(30 * Mathf::Deg2Rad), 0));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Negative inputs come back in [0, 360): -20 as 340, -90 as 270 and -45 as 315.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-20, 170, 5}, {340, 170, 5}},
        {{10, -90, -45}, {10, 270, 315}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The tolerance is looser because these values are degrees, where float rounding is larger
        // than in unit components.
        ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-3f);
    }
    // Straight down: the roll folds into the yaw but the rotation stays the same.
    Quaternion down = Quaternion::Euler(90, 20, 30);
    Vector3 e = down.eulerAngles();
    EXPECT_NEAR(e.x, 90.0f, 1e-2f);
    EXPECT_EQ(e.z, 0.0f);
    ExpectSameRotation(Quaternion::Euler(e), down, 1e-4f);
}

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpKept) {
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0));

    Quaternion q = Quaternion::Euler(25, -70, 40);
    // Passing the rotated up as well lets the roll be recovered, which forward alone could not do.
    ExpectSameRotation(Quaternion::LookRotation(q * Vector3::forward, q * Vector3::up), q);

    Vector3 dir(3, -1, 2);
    Quaternion look = Quaternion::LookRotation(dir);
    ExpectNear(look * Vector3::forward, dir.normalized());
    // The right vector comes from crossing world up with the direction, so it must stay
    // horizontal.
    EXPECT_NEAR((look * Vector3::right).y, 0.0f, kTol);  // no roll
    EXPECT_GT((look * Vector3::up).y, 0.0f);

    // Degenerate inputs still give a usable rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // The direction is parallel to the default upwards, so this goes through the shortest-arc
    // fallback.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(QuaternionTest, InverseAndComposition) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::AngleAxis(75, Vector3(1, 1, 0));
    Vector3 v(1, -2, 0.5f);
    ExpectNear((a * b) * v, a * (b * v));
    ExpectNear(Quaternion::Inverse(a) * (a * v), v);
    ExpectSameRotation(a * Quaternion::Inverse(a), Quaternion::identity);
    // The cosine of half of 0.01 degrees rounds to 1 in float, so an acos-based Angle would be
    // likely to return 0 here.
    EXPECT_NEAR(Quaternion::Angle(a, a * Quaternion::AngleAxis(0.01f, Vector3::up)), 0.01f, 1e-3f);
    // Turning 270 degrees one way is 90 the other way, and the smaller is reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-4f);
}

TEST(QuaternionTest, FromToRotationIncludingOpposites) {
    // The last two pairs are exact opposites. The final one lies along X, where the first choice
    // of perpendicular axis vanishes and the second must take over.
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 0, 1}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}};
    for (const auto& p : pairs) {
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized());
    }
}

TEST(QuaternionTest, SlerpAndRotateTowards) {
    // The two yaws are 90 degrees apart, so t converts directly: 0.5 gives 10 + 45 = 55, and 1.5
    // unclamped gives 10 + 135 = 145.
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 100, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.0f), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);  // clamped
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 145, 0));
    // Lerp and Slerp agree at the midpoint by symmetry; at other values of t they would differ
    // slightly.
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
    // The shorter way round even when the inputs sit in opposite hemispheres.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // negB is the same rotation as b, but its dot product with a is negative, which forces the
    // sign flip.
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0));

    ExpectSameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 40, 0));
    // 300 exceeds the 90 degrees that remain, so the turn must end at b without passing it.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 300.0f), b);
}

}  // namespace
}  // namespace engine
