// Pictures for the web canvas, kept by the browser under integer ids.
//
// A texture backed by a file hands its bytes to the browser, which decodes it (PNG, SVG, or any
// format it knows) in the background; until then nothing is drawn for it, and a file it cannot
// decode is marked unreadable in the texture cache, so that its placeholder is drawn instead.
// Placeholders and the default picture are drawn by the page with the placeholder painter's
// look. Pictures made by the program itself (SVG text, encoded bytes) come in through
// add_encoded(), so drawn art plugs in beside the files.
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
    // An image from encoded bytes of the given MIME type ("image/svg+xml", "image/png"); the
    // browser decodes it in the background.
    [[nodiscard]] static int add_encoded(std::string_view bytes, std::string_view mime);
    // Images still being decoded.
    [[nodiscard]] static int pending();
    // MIME type the browser is told for a file name, by its extension.
    [[nodiscard]] static std::string_view mime_type(std::string_view file_name);

  private:
    struct Entry {
        std::string name;
        TextureSource source;
        int id = 0;
    };
    int make(const Texture& texture);
    int make_drawn(const Texture& texture);

    TextureCache& textures_;
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine::web
