// Pictures for the web canvas, kept by the browser under integer ids.
//
// A texture backed by a file hands its bytes to the browser, which decodes it (PNG, SVG, or any
// format it knows) in the background; until then nothing is drawn for it, and a file it cannot
// decode is marked unreadable in the texture cache, so that its placeholder is drawn instead.
// Drawn art (a catalogue entry with an art clause) is the SVG text the core fills in from its
// template, handed to the browser the same way, with the entry's label written into the
// template's text box once decoded. A template that is missing or broken, or SVG the browser
// cannot decode, is reported once and drawn as the plain placeholder. Placeholders and the
// default picture are drawn by the page with the placeholder painter's look.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/texture.h"

namespace engine::web {

class ImageStore {
  public:
    // `textures` must outlive the store.
    explicit ImageStore(TextureCache& textures) : textures_(textures) {}

    // The browser image for `texture` (0: nothing to draw yet, or shape "none").
    int get(const Texture& texture);
    // Starts making the pictures of the textures the cache gained since the last call, so that
    // they decode while the game goes on rather than when first drawn.
    void prepare_new();
    // An image from encoded bytes of the given MIME type ("image/svg+xml", "image/png"); the
    // browser decodes it in the background.
    [[nodiscard]] static int add_encoded(std::string_view bytes, std::string_view mime);
    // Has the decoded picture of `id` drawn on a canvas of `width` by `height` pixels with the
    // words (if any) written into their box.
    static void add_words(int id, const ArtText& words, int width, int height);
    // Images still being decoded.
    [[nodiscard]] static int pending();
    // MIME type the browser is told for a file name, by its extension.
    [[nodiscard]] static std::string_view mime_type(std::string_view file_name);

  private:
    struct Entry {
        std::string name;
        TextureSource source;
        std::string label;  // a label from the word tables changes with the language
        int id = 0;
        bool art = false;  // drawn from an SVG template
    };
    Entry make(const Texture& texture);
    Entry make_drawn(const Texture& texture, bool with_art);
    // The entry's picture failed to decode: its placeholder instead, with one warning.
    void replace_failed(const Texture& texture, Entry& entry);

    TextureCache& textures_;
    std::size_t seen_ = 0;
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine::web
