// The pixels of every image that has no file: drawn art (an SVG template rasterised), the plain
// placeholder, or the fallback checker. Made once per Texture, on worker threads when asked
// ahead (prepare_new), largest first, else at once when first wanted (take).
//
// The workers only rasterise and fill shapes; labels need the fonts, which belong to the
// thread that draws, so take() writes them. A drawing whose template is missing or broken is
// reported once and made as its plain placeholder instead.
#pragma once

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
    // `cache_dir`, drawings are kept there between runs (see picture_cache.h).
    Pictures(SdlFonts& fonts, TextureCache& textures, unsigned workers = default_workers(),
             std::optional<std::filesystem::path> cache_dir = std::nullopt);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // Starts making the pictures of the textures the cache gained since the last call.
    void prepare_new();
    // The finished ARGB8888 picture at `width` by `height` pixels, waiting for it when it is
    // being made; null for shape "none" or when no surface could be made.
    [[nodiscard]] SurfacePtr take(const Texture& texture, int width, int height);

    [[nodiscard]] static unsigned default_workers();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
