#include "engine/web/image_store.h"

#include <algorithm>
#include <cmath>

#include "browser.h"
#include "engine/log.h"

namespace engine::web {
namespace {

enum ImageState { kPending = 0, kReady = 1, kFailed = 2 };

// Largest side a picture may have; larger ones are refused before decoding.
constexpr float kMaxImageSide = 4096;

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
    return 0;
}

}  // namespace

std::string_view ImageStore::mime_type(std::string_view file_name) {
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
    return "image/png";
}

int ImageStore::add_encoded(std::string_view bytes, std::string_view mime) {
    const std::string type(mime);
    return qw_image_encoded(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                            type.c_str());
}

int ImageStore::pending() {
    return qw_images_pending();
}

int ImageStore::get(const Texture& texture) {
    auto it = entries_.find(&texture);
    if (it == entries_.end() || it->second.name != texture.name ||
        it->second.source != texture.source) {
        Entry entry{texture.name, texture.source, make(texture)};
        it = entries_.insert_or_assign(&texture, std::move(entry)).first;
    }
    Entry& entry = it->second;
    if (entry.source == TextureSource::file && qw_image_state(entry.id) == kFailed) {
        warn_once("unreadable image " + texture.name,
                  "image \"%s\" could not be decoded by the browser; drawing its placeholder",
                  texture.name.c_str());
        textures_.mark_unreadable(texture.name);
        const Texture& drawn = textures_.get(texture.name);
        entry = Entry{drawn.name, drawn.source, make_drawn(drawn)};
    }
    return entry.id;
}

int ImageStore::make(const Texture& texture) {
    if (texture.source != TextureSource::file) {
        return make_drawn(texture);
    }
    if (texture.size.width > kMaxImageSide || texture.size.height > kMaxImageSide) {
        warn_once("unreadable image " + texture.name,
                  "image \"%s\" is larger than %d pixels a side; drawing its placeholder",
                  texture.name.c_str(), static_cast<int>(kMaxImageSide));
        textures_.mark_unreadable(texture.name);
        return make_drawn(textures_.get(texture.name));
    }
    const auto bytes = texture.file ? read_file(*texture.file) : std::nullopt;
    if (!bytes) {
        warn_once("unreadable image " + texture.name,
                  "image \"%s\" could not be read; drawing its placeholder", texture.name.c_str());
        textures_.mark_unreadable(texture.name);
        return make_drawn(textures_.get(texture.name));
    }
    return add_encoded(*bytes, mime_type(texture.name));
}

int ImageStore::make_drawn(const Texture& texture) {
    const int w = pixels(texture.size.width);
    const int h = pixels(texture.size.height);
    if (texture.source == TextureSource::placeholder) {
        if (texture.look.shape == Shape::none) {
            return 0;
        }
        const Color4B fill = texture.look.fill;
        const std::string label = texture.look.label.empty() ? texture.name : texture.look.label;
        return qw_image_placeholder(shape_code(texture.look.shape), fill.r, fill.g, fill.b, fill.a,
                                    label.c_str(), w, h);
    }
    return qw_image_checker(w, h);
}

}  // namespace engine::web
