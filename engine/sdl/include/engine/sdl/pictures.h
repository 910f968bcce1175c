// The pixels of every image that has no file: drawn art (an SVG template rasterised), the plain
// placeholder, or the fallback checker. Made once per Texture, on worker threads when asked
// ahead (prepare_new), largest first, else at once when first wanted (take).
//
// The workers only rasterise and fill shapes; labels need the fonts, which belong to the
// thread that draws, so take() writes them. A drawing whose template is missing or broken is
// reported once and made as its plain placeholder instead.
//
// A picture made ahead that nobody takes within kUnclaimedFrames (a drawing named by a screen
// and never shown, such as an expression the princess did not make) is freed, and made at once
// if it is wanted later.
//
// Pictures are made in ARGB8888 and handed out in the pixel format asked for, converted on the
// workers: the format the renderer's textures keep, so that an upload copies rather than
// reorders every pixel on the drawing thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "engine/texture.h"

namespace engine::sdl {

class Pictures {
  public:
    // Both must outlive the pictures. `workers` 0 makes everything on the calling thread. With
    // `cache_dir`, drawings are kept there between runs (see picture_cache.h). `format`: an
    // SDL 32-bit pixel format with alpha.
    Pictures(SdlFonts& fonts, TextureCache& textures, unsigned workers = default_workers(),
             std::optional<std::filesystem::path> cache_dir = std::nullopt,
             Uint32 format = SDL_PIXELFORMAT_ARGB8888);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // Starts making the pictures of the textures the cache gained since the last call.
    void prepare_new();
    // Marks the start of a frame and frees the finished pictures made ahead that have waited
    // longer than kUnclaimedFrames.
    void next_frame();
    // The pictures made ahead and not taken yet, and their bytes (those finished).
    [[nodiscard]] std::size_t unclaimed() const;
    [[nodiscard]] std::size_t unclaimed_bytes() const;
    // The finished picture at `width` by `height` pixels in format(), waiting for it when it
    // is being made; null for shape "none" or when no surface could be made.
    [[nodiscard]] SurfacePtr take(const Texture& texture, int width, int height);
    // The pixel format pictures are handed out in.
    [[nodiscard]] Uint32 format() const;

    [[nodiscard]] static unsigned default_workers();

    static constexpr std::uint64_t kUnclaimedFrames = 600;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
