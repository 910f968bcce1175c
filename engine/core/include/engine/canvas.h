// What a backend must draw. The core walks the running scene in drawing order and hands each
// visible node to the canvas with its node-to-world transform (design points, y up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/geometry.h"

namespace engine {

struct Texture;

enum class HAlign { left, center, right };
enum class VAlign { top, center, bottom };

struct TextStyle {
    std::string_view font_file;
    float size = 12;
    Color3B color;
    HAlign h_align = HAlign::center;
    VAlign v_align = VAlign::center;
};

struct ParticleQuad {
    Vec2 position;  // world
    float size = 0;
    float rotation = 0;  // degrees, clockwise
    Color4B color;
    bool operator==(const ParticleQuad&) const = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    // The image fills the rectangle (0, 0, size) of the node's space.
    virtual void draw_image(const Texture& texture, const Transform& world, Size size,
                            std::uint8_t opacity) = 0;
    virtual void draw_rect(const Transform& world, Size size, Color4B color) = 0;
    // The text fills the rectangle (0, 0, size) of the node's space, aligned in it.
    virtual void draw_text(std::string_view text, const TextStyle& style, const Transform& world,
                           Size size, std::uint8_t opacity) = 0;
    // `texture` may be null (round soft dots); `additive` picks additive blending.
    virtual void draw_particles(const Texture* texture, const ParticleQuad* quads,
                                std::size_t count, bool additive) = 0;
};

}  // namespace engine
