#include "geometry_batch.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// One side of the clipping rectangle: `axis` 0 is x, 1 is y; inside is `sign · (v − limit) ≤ 0`.
struct Edge {
    int axis;
    float limit;
    float sign;
};

float coordinate(const SDL_Vertex& v, int axis) {
    return axis == 0 ? v.position.x : v.position.y;
}

float outside_by(const SDL_Vertex& v, const Edge& e) {
    return e.sign * (coordinate(v, e.axis) - e.limit);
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

}  // namespace

void GeometryBatch::set_output(int width, int height) {
    width_ = static_cast<float>(std::max(1, width));
    height_ = static_cast<float>(std::max(1, height));
}

void GeometryBatch::add_quad(const std::array<SDL_Vertex, 4>& corners) {
    // The guard band: one output size beyond each side.
    const std::array<Edge, 4> guard{
        {{0, -width_, -1}, {0, 2 * width_, 1}, {1, -height_, -1}, {1, 2 * height_, 1}}};
    const std::array<Edge, 4> output{{{0, 0, -1}, {0, width_, 1}, {1, 0, -1}, {1, height_, 1}}};
    bool within_guard = true;
    for (const SDL_Vertex& v : corners) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) {
            return;
        }
        for (const Edge& e : guard) {
            within_guard = within_guard && outside_by(v, e) <= 0;
        }
    }
    for (const Edge& e : output) {
        if (std::all_of(corners.begin(), corners.end(),
                        [&](const SDL_Vertex& v) { return outside_by(v, e) > 0; })) {
            return;
        }
    }
    if (within_guard) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), corners.begin(), corners.end());
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    std::vector<SDL_Vertex> polygon(corners.begin(), corners.end());
    for (const Edge& e : guard) {
        polygon = clip(polygon, e);
    }
    add_polygon(polygon);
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

void GeometryBatch::draw(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine::sdl
