/*
 * Supplies the value types for positions, directions and colours, and the scalar helpers that
 * match them. Interpolation clamps its factor to 0..1, so it does not run past its ends, and
 * stepping lands exactly on the target. Equality allows a tolerance, so it is not transitive: a ==
 * b and b == c do not imply a == c, which makes these types unfit as hash keys.
 */
#pragma once
// Small vector and colour types of the engine. World units are metres; angles
// are degrees about z unless a name says otherwise.
#include <algorithm>
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    float length() const { return std::sqrt(x * x + y * y); }
    float sqrLength() const { return x * x + y * y; }
    // (3, 4) has length 5 and gives (0.6, 0.8). A vector too short to have a usable direction
    // gives zero instead of dividing by almost nothing, so callers cannot count on length 1.
    Vec2 normalized() const { float l = length(); return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{}; }
    /// Approximate equality: the difference is shorter than 1e-5.
    bool operator==(Vec2 o) const { return (*this - o).length() < 1e-5f; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected, at z 0. The way back
    // needs xy(), which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const { float l = length(); return l > 1e-9f ? *this / l : Vec3{}; }
    /// Approximate equality: the difference is shorter than 1e-5.
    bool operator==(Vec3 o) const { return (*this - o).length() < 1e-5f; }

    static Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float len = d.length();
        // The zero test matters when maxStep is negative: without it, equal points would reach the
        // division by `len`. From the origin to (3, 4, 0) with step 1 the result is (0.6, 0.8, 0).
        if (len <= maxStep || len == 0.0f) return to;  // exactly the target within one step
        return from + d / len * maxStep;
    }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

/// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    // A default colour is opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB (alpha 1).
    static constexpr Color hex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0. Bits above the lowest 24 are
        // ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static Color lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is mixed on its own and does not weight the other channels.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    bool operator==(const Color& o) const {
        return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
               std::fabs(a - o.a) < 1e-5f;
    }
};

inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// From 2 to 5 with step 1 gives 3; from 4.5 it gives 5 itself, so repeated calls settle there
// instead of swinging around it.
inline float moveTowards(float from, float to, float maxStep) {
    return std::fabs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}
/// Interpolates angles in degrees along the shorter way round.
inline float lerpAngle(float a, float b, float t) {
    // fmod keeps the sign of b - a and leaves it within 360 either way, so one correction is
    // enough. From 350 to 10 the difference is -340, which becomes 20, and halfway is 360: the
    // result is not wrapped back into a range.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * std::clamp(t, 0.0f, 1.0f);
}
// Multiply degrees by this before std::sin or std::cos, which take radians.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

}  // namespace eng
