// Fills the picture cache in the background: every drawing the catalogue names that has no
// image file and is not kept yet is made on one thread at idle priority and stored on disk
// (see picture_cache.h), so that later screens find their art kept instead of drawing it while
// the child waits. Only files are written, no textures, so memory stays small; what is drawn
// is the same either way, the cache only saves time.
//
// The thread stops between two drawings when asked; a file being written is finished first
// (the cache writes under a temporary name and renames), so a stop never leaves half of one.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "engine/formats/catalogue.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/picture_cache.h"

namespace engine::sdl {

class PictureCacheFiller {
  public:
    // Copies what it needs of `roots` and `catalogue` and starts at once.
    PictureCacheFiller(const AssetRoots& roots, const AssetCatalogue& catalogue,
                       std::filesystem::path cache_dir);
    // Stops and waits for the thread.
    ~PictureCacheFiller();
    PictureCacheFiller(const PictureCacheFiller&) = delete;
    PictureCacheFiller& operator=(const PictureCacheFiller&) = delete;

    // Asks the thread to stop after the drawing it is making, and waits for it.
    void stop();
    // Waits until every drawing is kept or the thread was stopped.
    void wait();
    // Drawings made and stored so far (not those found kept already).
    [[nodiscard]] std::size_t stored() const { return stored_.load(); }

  private:
    struct Drawing {
        std::string name;
        int width = 1;
        int height = 1;
        ImageLook look;
    };

    void fill();

    AssetRoots roots_;
    PictureCache cache_;
    std::vector<Drawing> drawings_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> stored_{0};
    struct FormatFree {
        void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
    };
    std::vector<std::unique_ptr<SDL_PixelFormat, FormatFree>> held_formats_;
    std::thread thread_;
};

}  // namespace engine::sdl
