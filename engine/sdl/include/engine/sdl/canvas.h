// The SDL canvas: draws what the core hands it into an SDL_Renderer.
//
// World design points (origin bottom-left, y up) map to renderer output pixels under exact fit:
// each axis stretched on its own, y flipped. Every quad goes through SDL_RenderGeometry with the
// node's full affine transform, so anchor, scale and rotation come out as in the core. Quads
// wholly off the output are skipped, quads reaching millions of pixels away (which SDL's
// software renderer cannot rasterise) are clipped first, and on that renderer a big picture
// drawn big is cut into cells it can rasterise (see geometry_batch.h).
//
// Pictures are made once per Texture and kept:
//  - file: decoded with IMG_Load. A file that does not decode (or is larger than
//    kMaxImageSide) is marked unreadable in the TextureCache, reported once, and drawn as its
//    placeholder from then on;
//  - placeholder: drawn art from its template, else its plain ImageLook (see pictures.h);
//  - fallback: a checker pattern.
// Each frame starts making the pictures of newly named images on worker threads, so that a
// screen's pictures are made side by side; drawing one waits for it.
// The pictures share a budget of decoded bytes: past it, the largest are drawn from copies
// scaled down to fit it, with one warning. Their textures are kept within a second total: past
// it, those drawn longest ago (the screens left behind) are freed, never one drawn in the last
// frame, and made again when next drawn (from the kept drawings on disk, see picture_cache.h).
// A texture not drawn for kIdleFrames goes even within that total.
// Rendered text is kept per (font, pixel size, text) and dropped when unused for a while.
//
// Use: begin_frame(), engine.draw(canvas), any overlays, then present (window) or save (target).
// A window player that draws only what changed (engine/frame_recorder.h) keeps the game's
// picture in a texture of the output's size instead: draw_kept_frame() draws the changed areas
// of a recorded frame into it and copies it over the whole output; then any overlays and the
// present.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/pictures.h"
#include "engine/texture.h"

namespace engine::sdl {

// A box drawn straight in output pixels over the game (toasts, the simulated banner strip).
struct OverlayStyle {
    Color4B background{0, 0, 0, 180};
    Color4B text{255, 255, 255, 255};
    int font_size = 24;    // pixels; shrunk so that the text fits the box
    std::string language;  // the text's two-letter code (picks the face of Han text), or empty
};

class SdlCanvas : public Canvas {
  public:
    // All must outlive the canvas. Without `pictures` the canvas makes its own; a player gives
    // one it started before the window opened, so that the first pictures are under way.
    // `picture_budget`: the bytes all pictures may take together; `kept_textures`: the bytes of
    // pictures' textures kept past the frame that drew them.
    SdlCanvas(SDL_Renderer* renderer, SdlFonts& fonts, TextureCache& textures,
              Pictures* pictures = nullptr, std::size_t picture_budget = kPictureBudget,
              std::size_t kept_textures = kKeptTextures);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the output to `clear` and maps `design` (points) onto the renderer's whole output.
    void begin_frame(Size design, Color4B clear = {0, 0, 0, 255});
    // Brings the kept picture from the frame it holds to `frame`, which differs from it by
    // `change`: each changed area, widened to the whole pixels it covers, is cleared to `clear`
    // and drawn again with what meets it, clipped to it; all of it when the picture is made
    // afresh (the first frame, a new output size, after forget_kept_frame()) or was left behind.
    // Then the picture is copied over the whole output. A frame that changed everywhere is
    // drawn straight onto the output, and leaves the picture behind.
    void draw_kept_frame(Size design, const DrawList& frame, const FrameChange& change,
                         Color4B clear = {0, 0, 0, 255});
    // The renderer lost its target textures: the next kept frame is drawn whole.
    void forget_kept_frame();

    void draw_image(const Texture& texture, const Transform& world, Size size,
                    std::uint8_t opacity) override;
    void draw_rect(const Transform& world, Size size, Color4B color) override;
    void draw_text(std::string_view text, const TextStyle& style, const Transform& world, Size size,
                   std::uint8_t opacity) override;
    void draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                        bool additive) override;

    // `box` in output pixels (origin top-left); the text is centred in it.
    void draw_overlay_text(std::string_view text, const SDL_Rect& box, const OverlayStyle& style);
    // The size in pixels that draw_overlay_text writes `text` at in `box`: the style's size,
    // or smaller where the text would not fit at it.
    [[nodiscard]] int overlay_text_size(std::string_view text, const SDL_Rect& box,
                                        const OverlayStyle& style);

    // Drops every SDL texture made so far (after the renderer lost them, or to free memory).
    void forget_textures();
    // The SDL textures it holds now: pictures, rendered text and the particle dot.
    [[nodiscard]] std::size_t texture_count() const;
    // Of those, the ones that are not the assets' art: rendered text, the dot and the default
    // picture of each name that has no file or catalogue entry. The art is bounded by the
    // assets; these only by what the game names and writes.
    [[nodiscard]] std::size_t textures_beyond_art() const;
    // The bytes of the pictures' textures it holds now (rendered text left out).
    [[nodiscard]] std::size_t picture_bytes() const;

    static constexpr int kMaxImageSide = 8192;
    static constexpr std::size_t kPictureBudget = std::size_t{512} << 20;
    // One visit to a screen draws up to some 20 MiB of pictures (the makeup table, measured by
    // the window monkey): this keeps any one with the activity selection beside it, so that
    // going back to it costs nothing.
    static constexpr std::size_t kKeptTextures = std::size_t{32} << 20;
    // Ten seconds at 60 frames a second: longer than a look into an activity and back, so that
    // the hub's textures are still there; a screen left longer ago is made again from the disk.
    static constexpr std::uint64_t kIdleFrames = 600;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
