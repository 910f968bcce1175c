// SDL textures for the core's Textures, made on first use and kept (see canvas.h for where the
// pixels come from), all in the pictures' pixel format. Entries are keyed by the Texture's address
// and checked against its name and source, so a Texture that changed (marked unreadable) or a new
// one at a reused address is made afresh.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/pictures.h"
#include "engine/texture.h"

namespace engine::sdl {

class TextureStore {
  public:
    TextureStore(SDL_Renderer* renderer, Pictures& pictures, TextureCache& textures);

    // Null when the picture is fully transparent (shape "none") or could not be made.
    [[nodiscard]] SDL_Texture* get(const Texture& texture);
    // A soft round white dot, for particles without an image.
    [[nodiscard]] SDL_Texture* dot();
    void clear();
    // The SDL textures it holds, and of them those of a source (the dot has none).
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] std::size_t size(TextureSource source) const;

  private:
    struct Entry {
        std::string name;
        TextureSource source;
        std::string label;  // a label from the word tables changes with the language
        TexturePtr texture;
    };
    [[nodiscard]] TexturePtr make(const Texture& texture);
    [[nodiscard]] SurfacePtr decode(const Texture& texture, std::string& error) const;
    [[nodiscard]] TexturePtr upload(SDL_Surface* surface) const;

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    TextureCache& textures_;
    int max_side_;
    std::unordered_map<const Texture*, Entry> entries_;
    TexturePtr dot_;
};

}  // namespace engine::sdl
