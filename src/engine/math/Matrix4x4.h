#pragma once

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A 4x4 matrix stored column-major (m[column * 4 + row]), the layout OpenGL takes as it is.
// Points are columns: M * p. World space is left-handed: x right, y up, z forward.
struct Matrix4x4 {
    float m[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};

    constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    constexpr float At(int row, int column) const { return m[column * 4 + row]; }

    static constexpr Matrix4x4 Identity() { return {}; }

    constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.f;
                for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
                r.At(row, c) = s;
            }
        return r;
    }

    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
        float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
        float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
        float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        return w != 0.f && w != 1.f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }
    // Affine part only: for matrices without projection.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }

    static constexpr Matrix4x4 Translate(const Vector3& t) {
        Matrix4x4 r;
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }

    static constexpr Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 r;
        r.At(0, 0) = s.x;
        r.At(1, 1) = s.y;
        r.At(2, 2) = s.z;
        return r;
    }

    static constexpr Matrix4x4 Rotate(const Quaternion& q) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        r.At(0, 0) = 1.f - 2.f * (yy + zz);
        r.At(0, 1) = 2.f * (xy - wz);
        r.At(0, 2) = 2.f * (xz + wy);
        r.At(1, 0) = 2.f * (xy + wz);
        r.At(1, 1) = 1.f - 2.f * (xx + zz);
        r.At(1, 2) = 2.f * (yz - wx);
        r.At(2, 0) = 2.f * (xz - wy);
        r.At(2, 1) = 2.f * (yz + wx);
        r.At(2, 2) = 1.f - 2.f * (xx + yy);
        return r;
    }

    // Translation, then rotation, then scale, as a transform applies them to a local point.
    static constexpr Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
        Matrix4x4 r = Rotate(q);
        for (int row = 0; row < 3; ++row) {
            r.At(row, 0) *= s.x;
            r.At(row, 1) *= s.y;
            r.At(row, 2) *= s.z;
        }
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }

    // From world space to the space of a camera at `position` looking along rotation's forward.
    static constexpr Matrix4x4 View(const Vector3& position, const Quaternion& rotation) {
        Matrix4x4 r = Rotate(rotation.Inverse());
        Vector3 t = r.MultiplyVector(-position);
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }

    // Camera space (z forward) to OpenGL clip space; depth -1 at the near plane, 1 at the far plane.
    static Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
        const float f = 1.f / std::tan(verticalFovDegrees * 0.5f * 3.14159265358979f / 180.f);
        Matrix4x4 r;
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.At(2, 3) = -2.f * farPlane * nearPlane / (farPlane - nearPlane);
        r.At(3, 2) = 1.f;
        r.At(3, 3) = 0.f;
        return r;
    }

    // The inverse-transpose of the upper 3x3 (for normals), scaled by the determinant's magnitude;
    // normals are renormalised anyway. Written into 9 floats, column-major.
    constexpr void NormalMatrix(float out[9]) const {
        const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
        const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
        const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
        // Cofactors: cof(r, c) is the inverse-transpose times det.
        const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
        const float c10 = c * h - b * i, c11 = a * i - c * g, c12 = b * g - a * h;
        const float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
        const float det = a * c00 + b * c01 + c * c02;
        const float s = det < 0.f ? -1.f : 1.f;  // a mirrored transform must not flip normals inward
        out[0] = c00 * s;
        out[1] = c10 * s;
        out[2] = c20 * s;
        out[3] = c01 * s;
        out[4] = c11 * s;
        out[5] = c21 * s;
        out[6] = c02 * s;
        out[7] = c12 * s;
        out[8] = c22 * s;
    }
};

}  // namespace Engine
