// The engine's Canvas on a browser 2D canvas: each node drawn with its full world transform and
// opacity, in the order the core hands them over.
//
// Two targets: the page's canvas (the player; its pixel size is whatever the page gave it) and
// an off-page 768 × 1024 canvas for replay screenshots, the size of the native ones.
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/web/image_store.h"

namespace engine::web {

enum class CanvasTarget { page = 0, replay = 1 };

class WebCanvas : public Canvas {
  public:
    // `textures` must outlive the canvas.
    WebCanvas(TextureCache& textures, CanvasTarget target) : images_(textures), target_(target) {}

    // Clears the target and maps the design size onto its pixels.
    void begin_frame(Size design, Color4B clear = {0, 0, 0, 255});
    // The replay target as a PNG, kept by the page under `name`.
    void snapshot(const std::string& name) const;

    void draw_image(const Texture& texture, const Transform& world, Size size,
                    std::uint8_t opacity) override;
    void draw_rect(const Transform& world, Size size, Color4B color) override;
    void draw_text(std::string_view text, const TextStyle& style, const Transform& world, Size size,
                   std::uint8_t opacity) override;
    void draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                        bool additive) override;

    [[nodiscard]] ImageStore& images() { return images_; }

  private:
    ImageStore images_;
    CanvasTarget target_;
};

}  // namespace engine::web
