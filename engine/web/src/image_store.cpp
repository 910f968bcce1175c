/*
 * Turns textures into image ids held by the browser and caches one entry per texture, keyed by its
 * address. A request goes through get, which builds an entry when there is none or when the
 * texture has changed, then checks whether the browser failed to decode the image. File textures
 * are read and handed over still encoded, while others are drawn as SVG art, a checker or a
 * labelled shape. Decoding finishes later, so a failure shows up only on a later get, which then
 * swaps in a placeholder.
 */
#include "engine/web/image_store.h"

#include <algorithm>
#include <cmath>

#include "browser.h"
#include "engine/log.h"

namespace engine::web {
namespace {

// Compared with the number qw_image_state returns, so the values must stay in step with the
// browser side.
enum ImageState { kPending = 0, kReady = 1, kFailed = 2 };

// Largest side a picture may have; larger ones are refused before decoding.
constexpr float kMaxImageSide = 4096;

// Rounds up and then clamps to 1..4096, so a drawn image never has an empty side: 0.2 gives 1,
// 100.25 gives 101 and 5000 gives 4096.
int pixels(float points) {
    return std::clamp(static_cast<int>(std::ceil(points)), 1, static_cast<int>(kMaxImageSide));
}

int shape_code(Shape shape) {
    switch (shape) {
        case Shape::rect:
            return 0;
        case Shape::rounded:
            return 1;
        case Shape::ellipse:
            return 2;
        case Shape::none:
            return 3;
    }
    // Reached only by a value outside the enumerators, which is then drawn as a rect.
    return 0;
}

}  // namespace

std::string_view ImageStore::mime_type(std::string_view file_name) {
    // Only the file name's characters are lowered, so each tail passed in must be written in lower
    // case.
    const auto ends_with = [file_name](std::string_view tail) {
        if (file_name.size() < tail.size()) {
            return false;
        }
        return std::equal(tail.begin(), tail.end(), file_name.end() - tail.size(),
                          [](char a, char b) { return std::tolower(b) == a; });
    };
    if (ends_with(".svg")) {
        return "image/svg+xml";
    }
    if (ends_with(".jpg") || ends_with(".jpeg")) {
        return "image/jpeg";
    }
    if (ends_with(".webp")) {
        return "image/webp";
    }
    // Any other ending, or none at all, is declared as PNG.
    return "image/png";
}

int ImageStore::add_encoded(std::string_view bytes, std::string_view mime) {
    // A string_view need not end in a null character, so the type is copied into a string before
    // c_str() is passed on.
    const std::string type(mime);
    return qw_image_encoded(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                            type.c_str());
}

int ImageStore::pending() {
    return qw_images_pending();
}

void ImageStore::add_words(int id, const ArtText& words, int width, int height) {
    // The box of the words is in fractions of the picture and is truncated to whole pixels: x =
    // 0.25 on a width of 202 gives 50.
    qw_image_words(id, words.text.c_str(), words.language.c_str(),
                   static_cast<int>(words.x * width), static_cast<int>(words.y * height),
                   static_cast<int>(words.width * width), static_cast<int>(words.height * height),
                   words.colour.r, words.colour.g, words.colour.b, width, height);
}

int ImageStore::get(const Texture& texture) {
    auto it = entries_.find(&texture);
    // The address alone does not prove a match. A changed name, source or language state makes the
    // entry stale, and it is rebuilt in place.
    if (it == entries_.end() || it->second.name != texture.name ||
        it->second.source != texture.source || it->second.label != language_state(texture.look)) {
        it = entries_.insert_or_assign(&texture, make(texture)).first;
    }
    Entry& entry = it->second;
    // Only images handed over encoded can fail to decode. An id of 0 means there is no image to
    // ask about.
    if ((entry.source == TextureSource::file || entry.art) && entry.id != 0 &&
        qw_image_state(entry.id) == kFailed) {
        replace_failed(texture, entry);
    }
    return entry.id;
}

void ImageStore::prepare_new() {
    if (textures_.size() == seen_) {
        return;
    }
    // Stored before the walk, so a texture added while it runs changes the count and is picked up
    // by the next call.
    seen_ = textures_.size();
    textures_.for_each([this](const Texture& texture) {
        if (!entries_.contains(&texture)) {
            get(texture);
        }
    });
}

void ImageStore::replace_failed(const Texture& texture, Entry& entry) {
    if (entry.art) {
        warn_once("art:" + texture.name,
                  "art of '%s' not drawn (the browser could not decode its SVG); drawing its "
                  "placeholder instead",
                  texture.name.c_str());
        // Passing false skips the art; with it, the same undecodable SVG would be made again.
        entry = make_drawn(texture, false);
        return;
    }
    warn_once("unreadable image " + texture.name,
              "image \"%s\" could not be decoded by the browser; drawing its placeholder",
              texture.name.c_str());
    textures_.mark_unreadable(texture.name);
    // The entry is built from the texture the store returns for this name after the marking, not
    // from the one passed in.
    entry = make_drawn(textures_.get(texture.name), true);
}

ImageStore::Entry ImageStore::make(const Texture& texture) {
    if (texture.source != TextureSource::file) {
        return make_drawn(texture, true);
    }
    // Checked before the file is read, so an oversized picture costs neither the read nor the
    // decoding.
    if (texture.size.width > kMaxImageSide || texture.size.height > kMaxImageSide) {
        warn_once("unreadable image " + texture.name,
                  "image \"%s\" is larger than %d pixels a side; drawing its placeholder",
                  texture.name.c_str(), static_cast<int>(kMaxImageSide));
        textures_.mark_unreadable(texture.name);
        return make_drawn(textures_.get(texture.name), true);
    }
    // A texture without a file takes the same path as a failed read.
    const auto bytes = texture.file ? read_file(*texture.file) : std::nullopt;
    if (!bytes) {
        warn_once("unreadable image " + texture.name,
                  "image \"%s\" could not be read; drawing its placeholder", texture.name.c_str());
        textures_.mark_unreadable(texture.name);
        return make_drawn(textures_.get(texture.name), true);
    }
    // The first three values are what get compares on later calls to decide whether the entry
    // still holds.
    return Entry{texture.name, texture.source, language_state(texture.look),
                 add_encoded(*bytes, mime_type(texture.name))};
}

ImageStore::Entry ImageStore::make_drawn(const Texture& texture, bool with_art) {
    Entry entry{texture.name, texture.source, language_state(texture.look)};
    const int w = pixels(texture.size.width);
    const int h = pixels(texture.size.height);
    if (texture.source != TextureSource::placeholder) {
        entry.id = qw_image_checker(w, h);
        return entry;
    }
    if (with_art && texture.look.art) {
        std::string error;
        if (const auto art = textures_.art().picture(texture.look, w, h, error)) {
            entry.art = true;
            // Drawn once on a canvas of the entry's size, as the native backends rasterise it,
            // rather than re-rasterised at every size the page draws it at.
            entry.id = add_encoded(art->svg, "image/svg+xml");
            // Called even when the art has no words, with an empty text and a zero box.
            add_words(entry.id, art->text.value_or(ArtText{"", 0, 0, 0, 0, {}, {}}), w, h);
            return entry;
        }
        warn_once("art:" + texture.name,
                  "art of '%s' not drawn (%s); drawing its placeholder instead",
                  texture.name.c_str(), error.c_str());
    }
    // No image is requested for this shape, but get still caches the entry, so the texture is not
    // worked out again on each call.
    if (texture.look.shape == Shape::none) {
        return entry;
    }
    const Color4B fill = texture.look.fill;
    const std::string label = texture.look.label.empty() ? texture.name : texture.look.label;
    entry.id = qw_image_placeholder(shape_code(texture.look.shape), fill.r, fill.g, fill.b, fill.a,
                                    label.c_str(), w, h);
    return entry;
}

}  // namespace engine::web
