/*
 * Converts rotations to and from other forms: LookRotation goes from two directions through a
 * rotation matrix to a quaternion, and EulerAngles takes a quaternion apart into degrees.
 */
#include "engine/math/Quaternion.h"

namespace Engine {

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    // Normalized() returns zero for a vector too short to have a direction.
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With `up` parallel to f the cross product vanishes, so the z axis stands in: for f = (0, 1,
    // 0) r becomes (-1, 0, 0).
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by s, four times the component it gets from 0.25 * s, so the choice
    // keeps s well away from zero. Identity has trace 3, s = 4 and w = 1.
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    constexpr float kDeg = 180.f / 3.14159265358979f;
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinX = 2.f * (w * x - y * z);
    float ex;
    // Rounding can push sinX slightly past 1, where asin would return NaN.
    if (sinX >= 1.f) {
        ex = 90.f;
    } else if (sinX <= -1.f) {
        ex = -90.f;
    } else {
        ex = std::asin(sinX) * kDeg;
    }
    float ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y)) * kDeg;
    float ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z)) * kDeg;
    // Brings negative angles into the positive range: -90 becomes 270.
    auto wrap = [](float a) { return a < 0.f ? a + 360.f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace Engine
