/*
 * Builds and applies 4 by 4 transforms for column vectors, with translation in the last column.
 * The factories fill in entries directly, and Rotate takes its columns from Quaternion * Vector3,
 * so matrices and quaternions agree; TRS then scales and offsets that result. determinant and
 * inverse share one cofactor expansion done in double. The Multiply functions differ in how they
 * treat w: divide by it, take it as 1, or take it as 0.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// The row index is not range-checked; it must be 0 to 3, as must the column in SetColumn.
void Matrix4x4::SetRow(int row, Vector4 v) {
    for (int c = 0; c < 4; ++c) m[row][c] = v[c];
}

void Matrix4x4::SetColumn(int column, Vector4 v) {
    for (int r = 0; r < 4; ++r) m[r][column] = v[r];
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    // Starting from identity keeps the bottom row at (0, 0, 0, 1), so w stays 1 for points, and
    // directions with w 0 ignore the offset.
    Matrix4x4 r = identity;
    r.m[0][3] = v.x;
    r.m[1][3] = v.y;
    r.m[2][3] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // Columns are the rotated basis vectors, which keeps this consistent with Quaternion * Vector3.
    Vector3 right = q * Vector3::right, up = q * Vector3::up, forward = q * Vector3::forward;
    // Identity supplies the last column, and the zero w of the three vectors keeps the bottom row
    // affine. q is not normalized here, so it must already be unit length or the columns are
    // distorted.
    Matrix4x4 r = identity;
    r.SetColumn(0, Vector4(right, 0.0f));
    r.SetColumn(1, Vector4(up, 0.0f));
    r.SetColumn(2, Vector4(forward, 0.0f));
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    // A default matrix is all zeros, so the diagonal is all that needs writing.
    Matrix4x4 r;
    r.m[0][0] = v.x;
    r.m[1][1] = v.y;
    r.m[2][2] = v.z;
    r.m[3][3] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns equals Rotate * Scale, so the scale acts along the object's own axes
    // before the rotation. Scaling rows instead would apply it after the rotation.
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, so y == z lands on the top edge.
    // nearPlane and farPlane must differ, and aspect must not be 0.
    float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    Matrix4x4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // With near 1 and far 101 these two entries are 1.02 and -2.02. Depth 1 gives -1 / 1 = -1, and
    // depth 101 gives 101 / 101 = 1.
    r.m[2][2] = (farPlane + nearPlane) / depth;
    r.m[2][3] = -2.0f * farPlane * nearPlane / depth;
    // Copies view depth into w, so the later divide shrinks distant points. m[3][3] has to stay 0
    // for that.
    r.m[3][2] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
    Matrix4x4 r = identity;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    // Each axis is scaled to a length of 2 and then shifted to be centred on 0. Near 1 and far 11
    // give 0.2 * z - 1.2, which is -1 and 1 at the ends. w stays 1, so no perspective arises.
    r.m[2][2] = 2.0f / (farPlane - nearPlane);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

namespace {
// Cofactor expansion in double: camera matrices mix metres and kilometres, and float loses the inverse.
struct Cofactors {
    // The transposed cofactors in row-major order, not yet divided by det.
    double inv[16];
    double det;
};

Cofactors Expand(const Matrix4x4& a) {
    double s[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) s[r * 4 + c] = a.m[r][c];
    Cofactors out{};
    double* inv = out.inv;
    // Each entry is a signed 3 by 3 determinant. The result is already transposed: inv[4], at row
    // 1 column 0, is the cofactor of s[1], at row 0 column 1. Signs and indices therefore have to
    // be changed together.
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
             s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
             s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
             s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
              s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
             s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
             s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
             s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
              s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
             s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
             s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
              s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
              s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
             s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
             s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
              s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
              s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
    // Row 0 times the first column of the adjugate gives the determinant without expanding again.
    out.det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
    return out;
}
}  // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(Expand(*this).det);
}

Matrix4x4 Matrix4x4::inverse() const {
    Cofactors c = Expand(*this);
    // Only an exact zero counts as singular; a tiny determinant is still inverted. The finite
    // check catches NaN and infinite entries, which would otherwise spread through the result.
    if (c.det == 0.0 || !std::isfinite(c.det)) return zero;
    Matrix4x4 r;
    // The division happens in double and is narrowed afterwards, to keep the precision gained in
    // Expand.
    for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = static_cast<float>(c.inv[i] / c.det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

// Needed for projection matrices, where w varies with depth. For an affine matrix w is 1 and
// MultiplyPoint3x4 gives the same point without the divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    return Vector3(v.x / v.w, v.y / v.w, v.z / v.w);
}

// Not for a Perspective matrix, since the depth in w would be dropped.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return Vector3(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                   m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                   m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

// Scale is kept, so a unit direction may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                   m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

// The sum goes into a separate matrix, so assigning the result back to an operand, as in a = a *
// b, works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 r;
    for (int i = 0; i < 4; ++i) r[i] = a.m[i][0] * v.x + a.m[i][1] * v.y + a.m[i][2] * v.z + a.m[i][3] * v.w;
    return r;
}

// Exact comparison without tolerance: a matrix holding NaN is unequal even to itself, and 0 equals
// -0.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}

}  // namespace engine
