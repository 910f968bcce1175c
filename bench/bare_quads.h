// Textured quads pushed straight through SDL_RenderGeometry: what the engine's drawing of a
// scene is measured against. The quads are made once; drawing them is the bare-SDL frame.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/geometry.h"
#include "engine/sdl/handles.h"

class BareQuads {
  public:
    explicit BareQuads(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A quad showing `surface` over the local box (x, y, w, h) of a node placed by `world`
    // (design points, origin bottom-left), tinted and faded by `color`.
    void add(SDL_Surface* surface, const engine::Transform& world, float x, float y, float w,
             float h, SDL_Color color);
    // Clears the target to black and draws every quad in the order added.
    void draw() const;

  private:
    struct Quad {
        engine::sdl::TexturePtr texture;
        std::array<SDL_Vertex, 4> vertices;
    };

    SDL_Renderer* renderer_;
    std::vector<Quad> quads_;
};
