// Triangles on their way to SDL_RenderGeometry, kept within coordinates SDL can rasterise.
//
// SDL's software renderer works in fixed point and crashes on vertices some millions of pixels
// away (a sprite scaled up hugely, a particle flown far off). Every quad is therefore checked
// against a guard band around the output: quads inside go through as they are, quads wholly
// off the output are dropped, and the rare quad that crosses the guard band is clipped to it
// (texture coordinates follow). Quads with a non-finite vertex are dropped.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/engine.h"

namespace engine::sdl {

class GeometryBatch {
  public:
    // The output is (0, 0)–(width, height) in pixels.
    void set_output(int width, int height);

    // Corners in order around the quad.
    void add_quad(const std::array<SDL_Vertex, 4>& corners);
    // Draws what was added, and empties the batch.
    void draw(SDL_Renderer* renderer, SDL_Texture* texture);
    [[nodiscard]] const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }

  private:
    void add_polygon(const std::vector<SDL_Vertex>& polygon);

    float width_ = kDesignSize.width;
    float height_ = kDesignSize.height;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::sdl
