/*
 * Does the 2D affine arithmetic that places nodes: it builds translations, scalings and rotations,
 * chains and inverts them, and maps points and boxes through them. A transform sends (x, y) to
 * (a·x + c·y + tx, b·x + d·y + ty), so (a, b) is where the x axis goes and (c, d) where the y axis
 * goes. The arithmetic runs in double and narrows to float only when a point or box comes out.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// Quarter turns give exact 0 and ±1, so a box turned by 90° keeps whole-point edges.
void sin_cos_degrees(double degrees, double& s, double& c) {
    const double turns = std::fmod(degrees, 360.0);
    const double quarter = turns / 90.0;
    if (quarter == std::floor(quarter)) {
        static constexpr double kSin[] = {0, 1, 0, -1};
        static constexpr double kCos[] = {1, 0, -1, 0};
        // fmod keeps the sign of its input, so -90° gives quarter -1, and (-1 % 4 + 4) % 4 = 3
        // picks sine -1 and cosine 0.
        const int index = (static_cast<int>(quarter) % 4 + 4) % 4;
        s = kSin[index];
        c = kCos[index];
        return;
    }
    const double radians = turns * std::numbers::pi / 180.0;
    s = std::sin(radians);
    c = std::cos(radians);
}

}  // namespace

Transform Transform::translation(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

Transform Transform::scaling(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}

Transform Transform::rotation_degrees(double degrees) {
    double s = 0;
    double c = 1;
    sin_cos_degrees(degrees, s, c);
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {c, -s, s, c, 0, 0};
}

// The right-hand operand acts first: applying outer * inner to a point equals applying inner, then
// outer. Swapping the operands changes the result.
Transform Transform::operator*(const Transform& inner) const {
    return {
        a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
        a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
        a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty,
    };
}

Transform Transform::inverse() const {
    const double det = a * d - b * c;
    if (det == 0) {
        // A collapsed node (scale 0) has no inside: every point maps to NaN, which no box
        // contains, so hit tests against it fail instead of matching everything.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The new translation undoes the old one after the inverse linear part. With scale 2 and tx
    // 10, ia is 0.5 and the new tx is -5, so 16 maps back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Vec2 Transform::apply(Vec2 p) const {
    const double x = p.x;
    const double y = p.y;
    return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
}

// Gives the upright box around the four mapped corners, so a turned box grows: a 10 by 10 square
// turned by 45° becomes about 14.1 by 14.1.
Rect Transform::apply(const Rect& r) const {
    const double x0 = r.min_x();
    const double y0 = r.min_y();
    const double x1 = r.max_x();
    const double y1 = r.max_y();
    const double xs[] = {a * x0 + c * y0, a * x1 + c * y0, a * x0 + c * y1, a * x1 + c * y1};
    const double ys[] = {b * x0 + d * y0, b * x1 + d * y0, b * x0 + d * y1, b * x1 + d * y1};
    const auto [min_x, max_x] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [min_y, max_y] = std::minmax_element(std::begin(ys), std::end(ys));
    const Vec2 low{static_cast<float>(*min_x + tx), static_cast<float>(*min_y + ty)};
    const Vec2 high{static_cast<float>(*max_x + tx), static_cast<float>(*max_y + ty)};
    return {low, Size(high.x - low.x, high.y - low.y)};
}

}  // namespace engine
