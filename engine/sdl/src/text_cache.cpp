/*
 * Renders a string on first request and returns the cached texture afterwards. Each lookup stamps
 * its entry with the frame counter, which next_frame() advances and sweeps by. The cache owns the
 * textures, so a returned pointer dies with its entry.
 */
#include "text_cache.h"

#include <iterator>

namespace engine::sdl {

RenderedText TextCache::get(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) {
        return {};
    }
    auto key = std::make_pair(font, std::string(text));
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        // Wrap length 0: lines break at '\n' only.
        const SurfacePtr surface =
            in_format(SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, key.second.c_str(),
                                                                SDL_Color{255, 255, 255, 255}, 0)),
                      format_);
        if (surface) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            entry.width = surface->w;
            entry.height = surface->h;
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        }
        // A failed render is stored too, with a null texture, so it is not retried on every frame.
        it = entries_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.last_used = frame_;
    return {it->second.texture.get(), it->second.width, it->second.height};
}

void TextCache::next_frame() {
    ++frame_;
    if (frame_ % kKeepFrames != 0) {
        return;
    }
    // Sweeps run every 120 frames: text last used at frame 119 goes at 240, text last used at 120
    // goes at 360.
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = frame_ - it->second.last_used > kKeepFrames ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace engine::sdl
