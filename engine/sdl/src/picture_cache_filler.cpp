#include "engine/sdl/picture_cache_filler.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/formats/art.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/svg_art.h"

namespace engine::sdl {

namespace {

int pixels(float points) {
    return std::clamp(static_cast<int>(std::ceil(points)), 1, SdlCanvas::kMaxImageSide);
}

// Runs the calling thread only when no other thread of the machine wants the processor, so
// that the game's frames and its own picture workers always come first. Where the system has no
// idle class the thread keeps its normal priority.
void run_when_idle() {
#ifdef SCHED_IDLE
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
#endif
}

}  // namespace

PictureCacheFiller::PictureCacheFiller(const AssetRoots& roots, const AssetCatalogue& catalogue,
                                       std::filesystem::path cache_dir)
    : roots_(roots), cache_(std::move(cache_dir)) {
    for (const auto& [name, entry] : catalogue.entries()) {
        if (!entry.look.art) {
            continue;
        }
        Drawing drawing{name, pixels(entry.size.width), pixels(entry.size.height), entry.look};
        // The label a texture of this name would carry (see TextureCache).
        if (drawing.look.label.empty()) {
            drawing.look.label = name;
        }
        drawings_.push_back(std::move(drawing));
    }
    // Largest first, as the pictures made on demand: they cost a screen the most time. Then by
    // name, so that every start goes the same way.
    std::sort(drawings_.begin(), drawings_.end(), [](const Drawing& a, const Drawing& b) {
        const long area_a = static_cast<long>(a.width) * a.height;
        const long area_b = static_cast<long>(b.width) * b.height;
        return area_a != area_b ? area_a > area_b : a.name < b.name;
    });
    // Held while the thread runs, for the reason given in pictures.cpp: SDL frees a shared
    // pixel format with its last surface, which must not race with another thread taking it.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        held_formats_.emplace_back(SDL_AllocFormat(format));
    }
    thread_ = std::thread([this] { fill(); });
}

PictureCacheFiller::~PictureCacheFiller() {
    stop();
}

void PictureCacheFiller::stop() {
    stopping_ = true;
    wait();
}

void PictureCacheFiller::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PictureCacheFiller::fill() {
    run_when_idle();
    // Templates are read here, apart from the drawing thread's own.
    ArtTemplates art(roots_);
    for (const Drawing& drawing : drawings_) {
        if (stopping_) {
            return;
        }
        // A real image file is drawn instead of the art; a broken template is reported by the
        // drawing thread when a screen wants it.
        if (roots_.find(drawing.name)) {
            continue;
        }
        std::string error;
        const auto picture = art.picture(drawing.look, drawing.width, drawing.height, error);
        if (!picture) {
            continue;
        }
        std::error_code code;
        if (std::filesystem::exists(cache_.file_of(picture->svg, drawing.width, drawing.height),
                                    code)) {
            continue;
        }
        if (SurfacePtr surface = rasterise_svg(picture->svg, drawing.width, drawing.height, error);
            surface && cache_.store(picture->svg, *surface)) {
            ++stored_;
        }
    }
}

}  // namespace engine::sdl
