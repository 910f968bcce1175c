// SDL textures for the core's Textures, made on first use and kept (see canvas.h for where the
// pixels come from), all in the pictures' pixel format. Entries are keyed by the Texture's address
// and checked against its name and source, so a Texture that changed (marked unreadable) or a new
// one at a reused address is made afresh.
//
// The pictures share a budget of decoded bytes (picture_budget.h) among every Texture the cache
// has named: when a newly named one leaves a kept picture over its share, that picture is
// dropped and made again, smaller, when next drawn.
//
// The textures kept are bounded too: each remembers the frame it was last drawn in, and when
// those held take more than the kept bytes, the ones drawn longest ago are freed (the screens
// left behind) until they fit. One drawn in the frame before is never freed, whatever the
// bytes: it is on screen. So is one still shown outside the parts of a frame redrawn (keep_shown).
// One not drawn for the idle frames is freed even within the kept bytes: a quick visit to an
// activity and back finds the hub's textures kept, a screen left long ago holds nothing. A freed
// texture is made again, the same, when next drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/pictures.h"
#include "engine/texture.h"
#include "picture_budget.h"

namespace engine::sdl {

class TextureStore {
  public:
    TextureStore(SDL_Renderer* renderer, Pictures& pictures, TextureCache& textures,
                 std::size_t budget_bytes, std::size_t kept_bytes, std::uint64_t idle_frames);

    // Null when the picture is fully transparent (shape "none") or could not be made.
    [[nodiscard]] SDL_Texture* get(const Texture& texture);
    // A soft round white dot, for particles without an image.
    [[nodiscard]] SDL_Texture* dot();
    // Marks the start of a frame, freeing the textures drawn longest ago past the kept bytes.
    void next_frame();
    // Counts `texture` as drawn in this frame without drawing it: it shows in the kept picture
    // of the window, outside the parts redrawn.
    void keep_shown(const Texture& texture);
    void clear();
    // The SDL textures it holds, and of them those of a source (the dot has none).
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] std::size_t size(TextureSource source) const;
    // The bytes of the pictures' textures it holds.
    [[nodiscard]] std::size_t bytes() const;

  private:
    struct Entry {
        std::string name;
        TextureSource source;
        std::string label;  // a label from the word tables changes with the language
        TexturePtr texture;
        std::size_t pixels = 0;   // of the texture
        std::uint64_t drawn = 0;  // the frame it was last drawn in
    };
    [[nodiscard]] TexturePtr make(const Texture& texture);
    [[nodiscard]] SurfacePtr decode(const Texture& texture, std::string& error) const;
    [[nodiscard]] TexturePtr upload(SDL_Surface* surface) const;
    // The pixels of a Texture's picture made whole (0 for none).
    [[nodiscard]] std::size_t whole_pixels(const Texture& texture) const;
    // Shares the budget again when the cache has named new Textures.
    void share_budget();
    // The size to make a picture at; warns once when the budget scales one down.
    [[nodiscard]] PixelSize within_budget(const std::string& name, PixelSize whole) const;

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    TextureCache& textures_;
    int max_side_;
    PictureBudget budget_;
    std::size_t kept_bytes_;
    std::uint64_t idle_frames_;
    std::uint64_t frame_ = 0;
    std::size_t shared_among_ = 0;  // Textures the budget was last shared among
    std::unordered_map<const Texture*, Entry> entries_;
    TexturePtr dot_;
};

}  // namespace engine::sdl
