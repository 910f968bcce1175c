// Rendered lines of text, kept per (font, text) as white-on-transparent textures so that one
// texture serves every colour (the vertex colour tints it), in the pixel format given. Text that
// has not been drawn for kKeepFrames frames is dropped, so changing labels do not pile up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/sdl/handles.h"

namespace engine::sdl {

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, Uint32 format) : renderer_(renderer), format_(format) {}

    // `text` may hold '\n' line breaks. Empty (null texture) when nothing could be rendered.
    [[nodiscard]] RenderedText get(TTF_Font* font, std::string_view text);
    // Marks the start of a frame and drops text left unused for too long.
    void next_frame();
    void clear() { entries_.clear(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    static constexpr std::uint64_t kKeepFrames = 120;

  private:
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t last_used = 0;
    };
    SDL_Renderer* renderer_;
    Uint32 format_;
    std::map<std::pair<TTF_Font*, std::string>, Entry, std::less<>> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl
