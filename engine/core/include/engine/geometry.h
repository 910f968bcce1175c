// Points, sizes, rectangles, colours and 2D affine transforms.
//
// World coordinates are design points with the origin at the bottom left and y up.
// Transforms are kept in double precision; positions handed to game code are floats.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    [[nodiscard]] constexpr float min_x() const { return origin.x; }
    [[nodiscard]] constexpr float max_x() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float min_y() const { return origin.y; }
    [[nodiscard]] constexpr float max_y() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float mid_x() const { return origin.x + size.width / 2; }
    [[nodiscard]] constexpr float mid_y() const { return origin.y + size.height / 2; }

    // Edges count as inside, for both tests.
    [[nodiscard]] constexpr bool contains_point(Vec2 p) const {
        return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
    }
    [[nodiscard]] constexpr bool intersects_rect(const Rect& o) const {
        return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() ||
                 o.max_y() < min_y());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] static Transform identity() { return {}; }
    [[nodiscard]] static Transform translation(double x, double y);
    [[nodiscard]] static Transform scaling(double sx, double sy);
    // Positive degrees turn clockwise on screen (y up).
    [[nodiscard]] static Transform rotation_degrees(double degrees);

    // (*this) applied after `inner`: result(p) = this(inner(p)).
    [[nodiscard]] Transform operator*(const Transform& inner) const;
    [[nodiscard]] Transform inverse() const;
    [[nodiscard]] Vec2 apply(Vec2 p) const;
    // Axis-aligned box of the four transformed corners of `r`.
    [[nodiscard]] Rect apply(const Rect& r) const;
    bool operator==(const Transform&) const = default;
};

}  // namespace engine
