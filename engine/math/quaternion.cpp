/*
 * Implements rotations as quaternions: building them from angles, axes or directions, reading
 * angles back, and interpolating. Degrees are used at the interface and half angles in radians
 * inside, with trigonometry in double before narrowing to float. Most functions assume or restore
 * unit length, and degenerate input such as a zero axis or zero quaternion yields identity. Since
 * q and -q are the same rotation, the interpolation functions flip one input when needed to take
 * the shorter way.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -20 stays -20 and becomes 340 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    // A tiny negative angle such as -1e-10 becomes just under 360 in double but rounds to 360.0f,
    // which lies outside the range.
    return result >= 360.0f ? 0.0f : result;
}

Quaternion Scaled(Quaternion q, float s) {
    return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s);
}

}  // namespace

// Correct only for a unit q, which is not normalized here.
Vector3 operator*(Quaternion q, Vector3 v) {
    // v + w t + u x t with t = 2 (u x v): the rotation q v q* without building a matrix.
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Quaternions store half angles: a yaw of 90 uses 45 degrees and gives (0, 0.7071, 0, 0.7071).
    double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product qy * qx * qz.
    return Quaternion(
        static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
        static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz));
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix entries below hold only for unit length.
    Quaternion q = normalized();
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r20 = 2.0 * (qx * qz - qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double sinX = -r12;
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    if (sinX > 1.0) sinX = 1.0;
    if (sinX < -1.0) sinX = -1.0;
    double ax = std::asin(sinX);
    double ay, az;
    // The cutoff is about 0.08 degrees from vertical. Beyond it cos(x) is nearly 0, and so are all
    // four atan2 arguments, leaving yaw and roll to noise.
    if (std::fabs(sinX) < 0.999999) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis.
        ay = std::atan2(-r20, r00);
        az = 0.0;
    }
    return Vector3(WrapDegrees(ax / kDegToRad), WrapDegrees(ay / kDegToRad), WrapDegrees(az / kDegToRad));
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    float sqrMag = axis.sqrMagnitude();
    // The threshold applies to the squared length, so axes shorter than about 1e-10 count as zero.
    if (sqrMag < 1e-20f) return identity;
    Vector3 n = axis / std::sqrt(sqrMag);
    double half = angle * kDegToRad * 0.5;
    float s = static_cast<float>(std::sin(half));
    return Quaternion(n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    // The operand order matters: up x forward gives +X in this frame, and swapping them would
    // mirror the basis.
    Vector3 r = Vector3::Cross(upwards, f);
    // A tiny cross product means upwards is zero or parallel to f, so it cannot fix the roll.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r = r.normalized();
    // f and r are unit length and perpendicular, so u needs no normalizing.
    Vector3 u = Vector3::Cross(f, r);

    // The matrix with columns r, u, f, turned into a quaternion along its largest component.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // In each branch s is four times the component being solved for, so picking a large one avoids
    // dividing by nearly 0. Facing backwards has trace -1 and w 0; the y branch then gets s = 4
    // and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    Vector3 a = fromDirection.normalized();
    Vector3 b = toDirection.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    float d = Vector3::Dot(a, b);
    // Directions less than about 0.08 degrees apart count as equal.
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(a, Vector3::right);
        // When a lies along the X axis the first cross product vanishes, so Y serves instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up);
        axis = axis.normalized();
        return Quaternion(axis.x, axis.y, axis.z, 0.0f);
    }
    Vector3 c = Vector3::Cross(a, b);
    // c has length sin(angle) and w is 1 + cos(angle); normalizing that pair yields the half-angle
    // sine and cosine without trigonometry.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The angle of the relative rotation; atan2 keeps small angles accurate where acos of a dot would not.
    Quaternion r = Inverse(a.normalized()) * b.normalized();
    double v = std::sqrt(static_cast<double>(r.x) * r.x + static_cast<double>(r.y) * r.y +
                         static_cast<double>(r.z) * r.z);
    // The absolute value treats r and -r alike, which keeps the result within 180: a turn of 270
    // degrees measures as 90.
    double degrees = 2.0 * std::atan2(v, std::fabs(static_cast<double>(r.w))) / kDegToRad;
    return static_cast<float>(degrees);
}

// Dividing by the squared length makes this a true inverse for non-unit input too.
Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n <= 0.0f) return identity;
    return Quaternion(-q.x / n, -q.y / n, -q.z / n, q.w / n);
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-20f) return identity;
    return Quaternion(q.x / m, q.y / m, q.z / m, q.w / m);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    // For unit inputs this is the cosine of half the angle between the rotations.
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = Scaled(b, -1.0f);
        d = -d;
    }
    // Nearly equal rotations: sin(theta) would be too small to divide by.
    if (d > 0.9995f) {
        return Normalize(Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                    a.w + (b.w - a.w) * t));
    }
    double theta = std::acos(static_cast<double>(d));
    double sinTheta = std::sin(theta);
    // The weights for rotations 90 degrees apart at t = 0.5 are both sin(22.5) / sin(45) = 0.5412.
    float wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    float wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return Normalize(
        Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Cheaper than Slerp and follows the same arc, but the turning speed varies with t.
Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
    return Normalize(Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                a.w + (b.w - a.w) * t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // The ratio is capped at 1 so the turn stops at to: 30 of 90 degrees gives t = 1/3. A negative
    // maxDegreesDelta is not clamped and turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
