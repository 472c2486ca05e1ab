/*
 * Implements the rotation, angle and interpolation helpers on top of glm, taking and returning
 * degrees while glm works in radians. Interpolation factors are clamped to 0..1, and near-zero
 * lengths are caught before a division.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

Quaternion Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(z * Deg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first, which gives the order Z, X, Y. EulerAngles depends on this
    // product, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

Quaternion Euler(const Vector3& d) {
    return Euler(d.x, d.y, d.z);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360 in float; this brings it
    // back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; recover x from m[2][1] (row 1, column 2).
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // sx is the sine of the pitch. Beyond about 89.2 degrees either way, both arguments of the
    // atan2 calls below approach zero and yaw and roll can no longer be told apart.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything into y
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Normalized(forwardIn);
    if (glm::length(f) < 1e-6f) return Identity();
    Vector3 up = Normalized(upIn);
    Vector3 r = glm::cross(up, f);
    // A zero up vector ends here too. Looking straight up with the default up gives right = -X and
    // up = +Z; the second fallback serves a forward along Z, where the first cross product
    // vanishes as well.
    if (glm::length(r) < 1e-6f) {  // forward parallel to up: pick any right
        r = glm::cross(Vector3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps
    // rounding from pushing acos out of its domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3. The return above keeps a
    // near-zero angle out of the division.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * Rad2Deg;
}

float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float c, float t, float d) {
    // Landing on the target exactly prevents overshoot: from 2 towards 10 by 3 gives 5, 8, 10.
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}
Vector3 MoveTowards(const Vector3& c, const Vector3& t, float d) {
    const Vector3 delta = t - c;
    const float len = glm::length(delta);
    if (len <= d || len < 1e-9f) return t;
    return c + delta / len * d;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
Vector3 Normalized(const Vector3& v) {
    const float l = glm::length(v);
    return l < 1e-9f ? Vector3(0) : v / l;
}
bool Approximately(float a, float b) {
    // The tolerance is 1e-6 for values up to 1 and grows with size beyond that: around 1000 it is
    // about 0.001.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace engine::math
