/*
 * Checks the matrix factories against independent answers: quaternion arithmetic for TRS, the
 * identity product for inverse, and hand-computed corners for the projections. Most results pass
 * through the Multiply functions, so a layout error in either side shows up.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Matrix4x4Test, TrsAppliesScaleThenRotationThenTranslationLikeTheQuaternion) {
    Quaternion q = Quaternion::Euler(30, 45, 10);
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), q, Vector3(2, 3, 4));
    Vector3 p(0.5f, -1, 2);
    // The expected point is built by hand in scale, rotate, translate order, without any matrix.
    ExpectNear(m.MultiplyPoint3x4(p), Vector3(1, 2, 3) + q * Vector3::Scale(p, Vector3(2, 3, 4)));
    ExpectNear(m.MultiplyVector(Vector3::forward), q * Vector3(0, 0, 4));
    // A TRS matrix leaves w at 1, so the divide must change nothing.
    ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
}

TEST(Matrix4x4Test, InverseUndoesAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(-4, 7, 2), Quaternion::Euler(10, 200, -35), Vector3(1, 2, 0.5f));
    Matrix4x4 product = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 1
    // * 2 * 0.5 = 1.
    EXPECT_NEAR(m.determinant(), 1.0f, 1e-5f);
    // Flattening Y makes the determinant exactly 0, which takes the singular branch.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarPlanesToClipDepthEnds) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 101);
    ExpectNear(p.MultiplyPoint(Vector3(0, 0, 1)), Vector3(0, 0, -1));
    ExpectNear(p.MultiplyPoint(Vector3(0, 0, 101)), Vector3(0, 0, 1));
    // At 90 degrees the frustum's top edge at depth 10 is y = 10; the right edge is x = 20 (aspect 2).
    Vector3 corner = p.MultiplyPoint(Vector3(20, 10, 10));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // The right, bottom, near corner of the box must reach the matching clip corner.
    ExpectNear(o.MultiplyPoint(Vector3(4, -2, 1)), Vector3(1, -1, -1));
    ExpectNear(o.MultiplyPoint(Vector3(0, 0, 11)), Vector3(0, 0, 1));
}

}  // namespace
}  // namespace engine
