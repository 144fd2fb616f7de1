#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// A 4 by 4 matrix acting on column vectors: M * v, so (A * B) * v == A * (B * v). m[row][column].
// Points are (x, y, z, 1), directions (x, y, z, 0). The frame is left-handed with Y up, and the
// projection matrices map a camera looking along +Z to clip space with depth -1 at the near plane and
// +1 at the far plane.
struct Matrix4x4 {
    float m[4][4] = {};

    constexpr Matrix4x4() = default;

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    constexpr float operator()(int row, int column) const { return m[row][column]; }
    constexpr float& operator()(int row, int column) { return m[row][column]; }

    Vector4 GetRow(int row) const { return Vector4(m[row][0], m[row][1], m[row][2], m[row][3]); }
    Vector4 GetColumn(int column) const {
        return Vector4(m[0][column], m[1][column], m[2][column], m[3][column]);
    }
    void SetRow(int row, Vector4 v);
    void SetColumn(int column, Vector4 v);

    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Vertical field of view in degrees; aspect is width over height.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    float determinant() const;
    // The zero matrix for a singular one (no inverse exists).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const { return *this == identity; }

    // Full projective transform, divided by w (w == 0 gives infinities).
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Upper 3 by 3 only: directions are not translated.
    Vector3 MultiplyVector(Vector3 vector) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

namespace detail {
constexpr Matrix4x4 MakeIdentityMatrix() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}
}  // namespace detail

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity = detail::MakeIdentityMatrix();

}  // namespace engine
