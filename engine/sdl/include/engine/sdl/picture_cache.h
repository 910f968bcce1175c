// Rasterised drawings kept on disk between runs, so that a start does not draw its art again.
//
// A picture is filed under a hash of everything that decides its pixels: the SVG text (which
// holds the size), the size itself, SDL_image's version and this file format's version. A
// changed template or catalogue line gives a new name, so a stale picture is never read. The
// file is a header (the format's version, the picture's width and height, the length of what
// follows) and its ARGB8888 rows deflated by zlib: the art's flat colours shrink some twenty-fold
// and inflate in a millisecond or so. One that is short, too long, of another version or size,
// or whose stream does not give exactly the rows, is ignored and drawn afresh. Files are written
// under a temporary name and renamed, so a reader never sees half of one. Every failure only means
// drawing the picture. Safe to use from several threads at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/sdl/handles.h"

namespace engine::sdl {

class PictureCache {
  public:
    explicit PictureCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The picture drawn earlier from `svg` at `width` by `height`, or null.
    [[nodiscard]] SurfacePtr load(std::string_view svg, int width, int height) const;
    // Keeps an ARGB8888 `picture` of `svg`; false when it could not be written.
    bool store(std::string_view svg, const SDL_Surface& picture) const;

    [[nodiscard]] std::filesystem::path file_of(std::string_view svg, int width, int height) const;
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

    // $XDG_CACHE_HOME/quillora/pictures (when absolute), else ~/.cache/quillora/pictures.
    [[nodiscard]] static std::optional<std::filesystem::path> default_dir();

  private:
    std::filesystem::path dir_;
};

}  // namespace engine::sdl
