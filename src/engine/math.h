/*
 * Plain values passed by copy, with the arithmetic mostly inline so it can run in headers and,
 * where marked constexpr, at compile time. Vec3 converts from Vec2 and gives its x and y back
 * through xy(), so flat and depth-carrying positions mix freely. Nothing here clamps or checks its
 * input unless it does so visibly: colour channels, rectangle sizes and interpolation factors are
 * taken as given.
 */
#pragma once
// Small value types shared by the engine: vectors, colours and rectangles.
#include <cmath>
#include <cstdint>

namespace cv {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so values reached by different arithmetic
    // may differ.
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Divides by the length, so (3, 4) with length 5 gives (0.6, 0.8). A length of 1e-6 or less
    // gives the zero vector instead of dividing by almost nothing, so callers can't count on a
    // unit result.
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-6f ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // t is not clamped: 0 gives a, and values outside 0..1 run past the ends.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // Not explicit on purpose of use: a Vec2 passed where a Vec3 is expected converts silently,
    // with z = 0.
    constexpr Vec3(Vec2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

// Colour with float channels in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // From 0xRRGGBB or 0xRRGGBBAA written as "#RRGGBB" / "#RRGGBBAA"; false when not a colour.
    static bool FromHex(const char* text, Color& out);
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; higher bits are
    // ignored, so alpha comes only from `a`. 0xFF8000 gives 1, 128 / 255 (about 0.5) and 0.
    static constexpr Color Rgb(std::uint32_t rgb, float a = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: position of its lower-left corner and its size (y grows upwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
};

// The smallest axis-aligned rectangle holding every point (count >= 1).
inline Rect BoundingRect(const Vec2* points, int count) {
    // Reads points[0] before looking at count, hence the need for one point. Starting from it
    // rather than from zero keeps the origin out of the result: (1, 5) and (4, 2) give x 1, y 2, w
    // 3, h 3.
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = points[i].x < minX ? points[i].x : minX;
        maxX = points[i].x > maxX ? points[i].x : maxX;
        minY = points[i].y < minY ? points[i].y : minY;
        maxY = points[i].y > maxY ? points[i].y : maxY;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

constexpr float Pi = 3.14159265358979f;

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace cv
