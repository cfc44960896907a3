/*
 * Vectors, colours and layer sets are plain values: arithmetic returns a new value and leaves its
 * operands alone, and equality compares each field exactly.
 */
#pragma once
// Small value types shared by the whole engine. World space: one unit is one metre, y up.
#include <cmath>

namespace draug {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison, with no tolerance. World::DrawOffset relies on this to tell an
    // untouched position from one that was moved.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

// A set of physics layers 0..31.
struct LayerMask {
    unsigned bits = 0;
    // The range test comes first because shifting by a negative count, or by 32 or more, is
    // undefined. An out of range layer is simply not in the set.
    constexpr bool Has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    // The layer must be 0 to 31, since the shift is not checked here. Of(5) gives bits = 32, for
    // which Has(5) is true.
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace draug
