/*
 * Builds, combines and applies rotations. Euler is a product of three AngleAxis rotations, one
 * operator* chains two rotations and the other turns a vector. Inverse and the vector product hold
 * only for unit length, which Normalized restores after rounding.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace Engine {

// Unit quaternion for rotations; Euler angles are in degrees, applied z, then x, then y.
struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Exact comparison: q and -q are the same rotation but compare unequal.
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }

    // The axis may have any length above 1e-5. The components use half the angle: 90 degrees about
    // y gives about (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.Normalized();
        float half = degrees * 0.5f * 3.14159265358979f / 180.f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    // The rightmost factor acts first, so reordering these would break the match with
    // EulerAngles().
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

    // a * b turns by b first and then by a; swapping the operands generally gives another
    // rotation.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    // Equals q * v * inverse(q) for a unit q, with two cross products instead of two quaternion
    // products. 90 degrees about y takes (0, 0, 1) to (1, 0, 0).
    constexpr Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * w + Vector3::Cross(u, t);
    }

    // The conjugate, which is the inverse only at unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion too close to zero to divide by becomes the identity.
        return m > 1e-8f ? Quaternion{x / m, y / m, z / m, w / m} : Quaternion{};
    }

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        // Negating b keeps its rotation but makes the blend take the shorter way round.
        if (d < 0.f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Below about 1.8 degrees of theta, sin(theta) nears zero as a divisor, so a straight
        // blend is renormalized instead.
        if (d > 0.9995f) {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .Normalized();
        }
        float theta = std::acos(d);
        float s = std::sin(theta);
        // The weights run from wa = 1, wb = 0 at t = 0 to wa = 0, wb = 1 at t = 1.
        float wa = std::sin((1.f - t) * theta) / s;
        float wb = std::sin(t * theta) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }

    // Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());

    // Euler angles in degrees (0..360), the inverse of Euler().
    Vector3 EulerAngles() const;
};

}  // namespace Engine
