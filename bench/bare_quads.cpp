/*
 * Turns an added surface into a blended, linearly filtered texture and four finished screen
 * vertices, so that drawing has no transform work left and costs one SDL_RenderGeometry call per
 * quad.
 */
#include "bare_quads.h"

#include <utility>

void BareQuads::add(SDL_Surface* surface, const engine::Transform& world, float x, float y, float w,
                    float h, SDL_Color color) {
    Quad q{engine::sdl::TexturePtr(SDL_CreateTextureFromSurface(renderer_, surface)), {}};
    SDL_SetTextureBlendMode(q.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(q.texture.get(), SDL_ScaleModeLinear);
    const auto px = [&](float lx, float ly) {
        const engine::Vec2 p = world.apply(engine::Vec2(lx, ly));
        // World y grows upwards and SDL's grows downwards, so y is flipped against a height of
        // 1024: world y 900 lands at 124.
        return SDL_FPoint{p.x, 1024 - p.y};
    };
    q.vertices = {{{px(x, y + h), color, {0, 0}},
                   {px(x + w, y + h), color, {1, 0}},
                   {px(x + w, y), color, {1, 1}},
                   {px(x, y), color, {0, 1}}}};
    quads_.push_back(std::move(q));
}

void BareQuads::draw() const {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    for (const Quad& q : quads_) {
        SDL_RenderGeometry(renderer_, q.texture.get(), q.vertices.data(), 4, kIndices.data(), 6);
    }
}
