// The engine's Canvas on a browser 2D canvas: each node drawn with its full world transform and
// opacity, in the order the core hands them over.
//
// Three targets: the page's canvas (the player; its pixel size is whatever the page gave it), an
// off-page 768 × 1024 canvas for replay screenshots, the size of the native ones, and an
// off-page canvas of the album's photo size for photos.
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/web/image_store.h"

namespace engine::web {

enum class CanvasTarget { page = 0, replay = 1, photo = 2 };

class WebCanvas : public Canvas {
  public:
    // `textures` must outlive the canvas.
    WebCanvas(TextureCache& textures, CanvasTarget target)
        : own_images_(textures), images_(own_images_), target_(target) {}
    // Draws with the pictures another canvas has had decoded (a photo of what the page shows).
    WebCanvas(ImageStore& shared, TextureCache& textures, CanvasTarget target)
        : own_images_(textures), images_(shared), target_(target) {}
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Clears the target and maps the design size onto its pixels.
    void begin_frame(Size design, Color4B clear = {0, 0, 0, 255});
    // Brings the page's canvas, which keeps its pixels between frames, from the frame it shows
    // to `frame`, which differs from it by `change`: each changed area, widened to whole
    // pixels, is cleared to `clear` and drawn again with what meets it, clipped to it; all of
    // it when `change.everywhere`.
    void draw_changes(Size design, const DrawList& frame, const FrameChange& change,
                      Color4B clear = {0, 0, 0, 255});
    // The replay target as a PNG, kept by the page under `name`.
    void snapshot(const std::string& name) const;
    // The photo target as a PNG file of the browser's file system; false when it cannot be
    // written.
    bool save_photo(const std::string& file) const;

    void draw_image(const Texture& texture, const Transform& world, Size size,
                    std::uint8_t opacity) override;
    void draw_rect(const Transform& world, Size size, Color4B color) override;
    void draw_text(std::string_view text, const TextStyle& style, const Transform& world, Size size,
                   std::uint8_t opacity) override;
    void draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                        bool additive) override;

    [[nodiscard]] ImageStore& images() { return images_; }

  private:
    ImageStore own_images_;
    ImageStore& images_;
    CanvasTarget target_;
};

}  // namespace engine::web
