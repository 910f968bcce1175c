// Triangles on their way to SDL_RenderGeometry, kept within what SDL can rasterise.
//
// SDL's software renderer works in fixed point and crashes on vertices some millions of pixels
// away (a sprite scaled up hugely, a particle flown far off). Every quad is therefore checked
// against a guard band around the output: quads inside go through as they are, quads wholly
// off the output are dropped, and the rare quad that crosses the guard band is clipped to it
// (texture coordinates follow). Quads with a non-finite vertex are dropped.
//
// The same renderer also crashes on a textured triangle whose area times the texture row it
// reaches is too large (a big picture drawn big). Given the texture's height, a quad with such a
// triangle is drawn another way: an upright one, mirrored or not, in the corner order in which
// SDL copies it as a rectangle (which has no such limit), cut to the guard band; any other is
// cut into a grid of cells over its visible part, which share their corners so that no seam
// opens.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/engine.h"

namespace engine::sdl {

class GeometryBatch {
  public:
    // The largest doubled triangle area (in pixels) times texture row the batch hands SDL. The
    // software renderer of SDL 2.26 overflows at 2^29; half that leaves room for its rounding.
    static constexpr double kMaxAreaTimesRow = 268435456.0;

    // The output is (0, 0)–(width, height) in pixels.
    void set_output(int width, int height);

    // Corners in order around the quad, a parallelogram. `texture_rows`: the height in pixels
    // of the texture it is drawn with when the renderer limits triangles (see above), else 0.
    void add_quad(const std::array<SDL_Vertex, 4>& corners, int texture_rows = 0);
    // Draws what was added, and empties the batch.
    void draw(SDL_Renderer* renderer, SDL_Texture* texture);
    [[nodiscard]] const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }

  private:
    void add_polygon(const std::vector<SDL_Vertex>& polygon);
    void add_upright(const std::array<SDL_Vertex, 4>& corners);
    void add_cells(const std::array<SDL_Vertex, 4>& corners, int texture_rows);

    float width_ = kDesignSize.width;
    float height_ = kDesignSize.height;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::sdl
