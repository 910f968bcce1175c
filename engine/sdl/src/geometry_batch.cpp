#include "geometry_batch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::sdl {

namespace {

// One side of the clipping rectangle: `axis` 0 is x, 1 is y; inside is `sign · (v − limit) ≤ 0`.
struct Edge {
    int axis;
    float limit;
    float sign;
};

using Edges = std::array<Edge, 4>;

float coordinate(const SDL_Vertex& v, int axis) {
    return axis == 0 ? v.position.x : v.position.y;
}

float outside_by(const SDL_Vertex& v, const Edge& e) {
    return e.sign * (coordinate(v, e.axis) - e.limit);
}

bool within(const SDL_Vertex& v, const Edges& edges) {
    return std::all_of(edges.begin(), edges.end(),
                       [&v](const Edge& e) { return outside_by(v, e) <= 0; });
}

// Whether the points lie wholly beyond one of the edges.
template <typename Points>
bool beyond(const Points& points, const Edges& edges) {
    return std::any_of(edges.begin(), edges.end(), [&points](const Edge& e) {
        return std::all_of(points.begin(), points.end(),
                           [&e](const SDL_Vertex& v) { return outside_by(v, e) > 0; });
    });
}

SDL_Vertex between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    const auto mix = [t](float p, float q) { return p + (q - p) * t; };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            a.color,
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Sutherland–Hodgman against one edge.
std::vector<SDL_Vertex> clip(const std::vector<SDL_Vertex>& polygon, const Edge& edge) {
    std::vector<SDL_Vertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const SDL_Vertex& a = polygon[i];
        const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
        const float da = outside_by(a, edge);
        const float db = outside_by(b, edge);
        if (da <= 0) {
            out.push_back(a);
        }
        if ((da <= 0) != (db <= 0)) {
            out.push_back(between(a, b, da / (da - db)));
        }
    }
    return out;
}

std::vector<SDL_Vertex> clip(std::vector<SDL_Vertex> polygon, const Edges& edges) {
    for (const Edge& e : edges) {
        polygon = clip(polygon, e);
    }
    return polygon;
}

// Whether SDL's software renderer can draw the triangle with a texture of `rows` rows.
bool drawable(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int rows) {
    const double doubled_area =
        std::abs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                 static_cast<double>(b.position.y - a.position.y) * (c.position.x - a.position.x));
    const double row = std::max({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, 0.0f}) * rows;
    return doubled_area * row < GeometryBatch::kMaxAreaTimesRow;
}

// The guard band: one output size beyond each side.
Edges guard_of(float width, float height) {
    return {{{0, -width, -1}, {0, 2 * width, 1}, {1, -height, -1}, {1, 2 * height, 1}}};
}

Edges output_of(float width, float height) {
    return {{{0, 0, -1}, {0, width, 1}, {1, 0, -1}, {1, height, 1}}};
}

// The quad as an upright rectangle in the canvas's corner order (top-left, top-right,
// bottom-right, bottom-left, y down), when it is one whose texture runs along the screen's axes,
// mirrored or not. SDL copies such a quad as a rectangle, at any size.
std::optional<std::array<SDL_Vertex, 4>> as_upright(const std::array<SDL_Vertex, 4>& q) {
    const auto [left, right] =
        std::minmax({q[0].position.x, q[1].position.x, q[2].position.x, q[3].position.x});
    const auto [top, bottom] =
        std::minmax({q[0].position.y, q[1].position.y, q[2].position.y, q[3].position.y});
    if (!(left < right && top < bottom)) {
        return std::nullopt;
    }
    std::array<const SDL_Vertex*, 4> at{};
    for (const SDL_Vertex& v : q) {
        const bool l = v.position.x == left;
        const bool t = v.position.y == top;
        if (!(l || v.position.x == right) || !(t || v.position.y == bottom)) {
            return std::nullopt;
        }
        at[t ? (l ? 0 : 1) : (l ? 3 : 2)] = &v;
    }
    if (std::find(at.begin(), at.end(), nullptr) != at.end()) {
        return std::nullopt;
    }
    std::array<SDL_Vertex, 4> out{*at[0], *at[1], *at[2], *at[3]};
    const bool along =
        out[0].tex_coord.x == out[3].tex_coord.x && out[1].tex_coord.x == out[2].tex_coord.x &&
        out[0].tex_coord.y == out[1].tex_coord.y && out[3].tex_coord.y == out[2].tex_coord.y;
    if (!along) {
        return std::nullopt;
    }
    return out;
}

// An upright rectangle in the canvas's corner order cut to the box from (left, top) to (right,
// bottom), its texture following.
std::array<SDL_Vertex, 4> cut(std::array<SDL_Vertex, 4> q, float left, float top, float right,
                              float bottom) {
    const SDL_Vertex tl = q[0];
    const SDL_Vertex br = q[2];
    const float x0 = std::max(tl.position.x, left);
    const float x1 = std::min(br.position.x, right);
    const float y0 = std::max(tl.position.y, top);
    const float y1 = std::min(br.position.y, bottom);
    const auto u = [&](float x) {
        return tl.tex_coord.x + (br.tex_coord.x - tl.tex_coord.x) * (x - tl.position.x) /
                                    (br.position.x - tl.position.x);
    };
    const auto v = [&](float y) {
        return tl.tex_coord.y + (br.tex_coord.y - tl.tex_coord.y) * (y - tl.position.y) /
                                    (br.position.y - tl.position.y);
    };
    const std::array<float, 4> xs{x0, x1, x1, x0};
    const std::array<float, 4> ys{y0, y0, y1, y1};
    for (std::size_t i = 0; i < 4; ++i) {
        q[i].position = {xs[i], ys[i]};
        q[i].tex_coord = {u(xs[i]), v(ys[i])};
    }
    return q;
}

// The `count` + 1 lines of a grid across a quad, from `from` to `to` in the parameter that runs
// along (`ux`, `uy`) in pixels, the other one along (`vx`, `vy`). SDL's rasteriser leaves a
// column or row of pixels unlit between two triangles that meet along a screen axis near a pixel
// edge, so where the lines run along a screen axis the inner ones are moved halfway between two.
std::vector<double> grid_lines(double from, double to, int count, SDL_FPoint origin, double ux,
                               double uy, double vx, double vy) {
    // Lines drifting less than this across the quad count as upright.
    constexpr double kStraight = 0.01;
    std::vector<double> lines(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        double at = from + (to - from) * i / count;
        if (i > 0 && i < count) {
            if (std::abs(vx) < kStraight && ux != 0) {
                at = (std::floor(origin.x + ux * at) + 0.5 - origin.x) / ux;
            } else if (std::abs(vy) < kStraight && uy != 0) {
                at = (std::floor(origin.y + uy * at) + 0.5 - origin.y) / uy;
            }
        }
        lines[static_cast<std::size_t>(i)] = at;
    }
    return lines;
}

}  // namespace

void GeometryBatch::set_output(int width, int height) {
    width_ = static_cast<float>(std::max(1, width));
    height_ = static_cast<float>(std::max(1, height));
}

void GeometryBatch::add_quad(const std::array<SDL_Vertex, 4>& corners, int texture_rows) {
    const Edges guard = guard_of(width_, height_);
    const Edges output = output_of(width_, height_);
    for (const SDL_Vertex& v : corners) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) {
            return;
        }
    }
    if (beyond(corners, output)) {
        return;
    }
    const bool within_guard = std::all_of(
        corners.begin(), corners.end(), [&guard](const SDL_Vertex& v) { return within(v, guard); });
    std::vector<SDL_Vertex> polygon(corners.begin(), corners.end());
    if (!within_guard) {
        polygon = clip(polygon, guard);
    }
    bool fits = true;
    for (std::size_t i = 1; texture_rows > 0 && i + 1 < polygon.size(); ++i) {
        fits = fits && drawable(polygon[0], polygon[i], polygon[i + 1], texture_rows);
    }
    if (fits) {
        add_polygon(polygon);
    } else if (const auto upright = as_upright(corners)) {
        add_upright(within_guard ? *upright
                                 : cut(*upright, -width_, -height_, 2 * width_, 2 * height_));
    } else {
        add_cells(corners, texture_rows);
    }
}

void GeometryBatch::add_upright(const std::array<SDL_Vertex, 4>& corners) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void GeometryBatch::add_polygon(const std::vector<SDL_Vertex>& polygon) {
    if (polygon.size() < 3) {
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), polygon.begin(), polygon.end());
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
}

void GeometryBatch::add_cells(const std::array<SDL_Vertex, 4>& corners, int texture_rows) {
    // The quad is corner 0 + s·across + t·down, s and t from 0 to 1.
    const SDL_Vertex& origin = corners[0];
    const double ax = static_cast<double>(corners[1].position.x) - origin.position.x;
    const double ay = static_cast<double>(corners[1].position.y) - origin.position.y;
    const double dx = static_cast<double>(corners[3].position.x) - origin.position.x;
    const double dy = static_cast<double>(corners[3].position.y) - origin.position.y;
    const double det = ax * dy - ay * dx;
    if (det == 0) {
        return;
    }
    // Only the part over the output is cut: the box in (s, t) of the output's corners, a few
    // pixels out, since SDL leaves unlit the pixels just inside a triangle's far edge.
    constexpr double kMargin = 2;
    double s0 = 1;
    double s1 = 0;
    double t0 = 1;
    double t1 = 0;
    for (const auto& [x, y] : {std::array<double, 2>{-kMargin, -kMargin},
                               {width_ + kMargin, -kMargin},
                               {-kMargin, height_ + kMargin},
                               {width_ + kMargin, height_ + kMargin}}) {
        const double px = x - origin.position.x;
        const double py = y - origin.position.y;
        const double s = (px * dy - py * dx) / det;
        const double t = (ax * py - ay * px) / det;
        s0 = std::min(s0, s);
        s1 = std::max(s1, s);
        t0 = std::min(t0, t);
        t1 = std::max(t1, t);
    }
    s0 = std::max(s0, 0.0);
    s1 = std::min(s1, 1.0);
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (s0 >= s1 || t0 >= t1) {
        return;
    }
    // Square cells small enough that each of their triangles is drawable, with a pixel to
    // spare for the lines moved below.
    const double rows = std::max({corners[0].tex_coord.y, corners[1].tex_coord.y,
                                  corners[2].tex_coord.y, corners[3].tex_coord.y, 0.0f}) *
                        texture_rows;
    const double side = std::sqrt(kMaxAreaTimesRow / rows) - 1;
    const int across =
        std::max(1, static_cast<int>(std::ceil(std::hypot(ax, ay) * (s1 - s0) / side)));
    const int down =
        std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) * (t1 - t0) / side)));
    const std::vector<double> s_at = grid_lines(s0, s1, across, origin.position, ax, ay, dx, dy);
    const std::vector<double> t_at = grid_lines(t0, t1, down, origin.position, dx, dy, ax, ay);

    const auto mix = [](float o, float a, float d, double s, double t) {
        return static_cast<float>(o + (a - o) * s + (d - o) * t);
    };
    const auto mix_byte = [](Uint8 o, Uint8 a, Uint8 d, double s, double t) {
        return static_cast<Uint8>(std::clamp(std::lround(o + (a - o) * s + (d - o) * t), 0L, 255L));
    };
    const SDL_Vertex& a = corners[1];
    const SDL_Vertex& d = corners[3];
    const auto at = [&](int i, int j) {
        const double s = s_at[i];
        const double t = t_at[j];
        return SDL_Vertex{{static_cast<float>(origin.position.x + ax * s + dx * t),
                           static_cast<float>(origin.position.y + ay * s + dy * t)},
                          {mix_byte(origin.color.r, a.color.r, d.color.r, s, t),
                           mix_byte(origin.color.g, a.color.g, d.color.g, s, t),
                           mix_byte(origin.color.b, a.color.b, d.color.b, s, t),
                           mix_byte(origin.color.a, a.color.a, d.color.a, s, t)},
                          {mix(origin.tex_coord.x, a.tex_coord.x, d.tex_coord.x, s, t),
                           mix(origin.tex_coord.y, a.tex_coord.y, d.tex_coord.y, s, t)}};
    };
    const Edges guard = guard_of(width_, height_);
    const Edges output = output_of(width_, height_);
    // The grid's corners are shared by the cells around them, so that no seam opens.
    const int base = static_cast<int>(vertices_.size());
    for (int j = 0; j <= down; ++j) {
        for (int i = 0; i <= across; ++i) {
            vertices_.push_back(at(i, j));
        }
    }
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const int first = base + j * (across + 1) + i;
            const std::array<int, 4> index{first, first + 1, first + across + 2,
                                           first + across + 1};
            const std::array<SDL_Vertex, 4> cell{vertices_[index[0]], vertices_[index[1]],
                                                 vertices_[index[2]], vertices_[index[3]]};
            if (beyond(cell, output)) {
                continue;
            }
            if (std::all_of(cell.begin(), cell.end(),
                            [&guard](const SDL_Vertex& v) { return within(v, guard); })) {
                indices_.insert(indices_.end(),
                                {index[0], index[1], index[2], index[0], index[2], index[3]});
            } else {
                add_polygon(clip({cell.begin(), cell.end()}, guard));
            }
        }
    }
}

void GeometryBatch::draw(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine::sdl
