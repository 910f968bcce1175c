/*
 * Turns Texture descriptions into renderer textures when they are first drawn and keeps them for
 * later frames. The get() call returns a kept texture or has one made, either decoded from its
 * file or drawn by Pictures, with a placeholder standing in for an unreadable file. Sizes are
 * limited by the renderer and by a memory budget shared among the known textures, which is worked
 * out again when their number changes. Calling next_frame() once per frame advances the counter by
 * which idle textures are dropped.
 */
#include "texture_store.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/canvas.h"

namespace engine::sdl {

namespace {

constexpr int kDotSize = 64;

// Rounds up and gives at least one pixel, so a size of 12.2 becomes 13 and a size of 0 becomes 1.
int pixels(float points) {
    return std::max(1, static_cast<int>(std::ceil(points)));
}

// `surface` stretched smoothly to `size`. SDL stretches so only between 32-bit surfaces of one
// format: any other is first converted to `format`.
SurfacePtr stretched(SurfacePtr surface, PixelSize size, Uint32 format, std::string& error) {
    if (surface->format->BytesPerPixel != 4) {
        surface = in_format(std::move(surface), format);
    }
    SurfacePtr out;
    // A failed conversion leaves `surface` null; `out` then stays null as well, and the check
    // below reports SDL's error.
    if (surface) {
        out.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                 surface->format->format));
    }
    if (!out || SDL_SoftStretchLinear(surface.get(), nullptr, out.get(), nullptr) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return out;
}

double mebibytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, Pictures& pictures, TextureCache& textures,
                           std::size_t budget_bytes, std::size_t kept_bytes,
                           std::uint64_t idle_frames)
    : renderer_(renderer),
      pictures_(pictures),
      textures_(textures),
      max_side_(SdlCanvas::kMaxImageSide),
      budget_(budget_bytes),
      kept_bytes_(kept_bytes),
      idle_frames_(idle_frames) {
    SDL_RendererInfo info{};
    // A limit of 0 means that the renderer states none, so it is skipped; if the query fails, the
    // canvas's own limit stands.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        for (int limit : {info.max_texture_width, info.max_texture_height}) {
            if (limit > 0) {
                max_side_ = std::min(max_side_, limit);
            }
        }
    }
}

// The store owns the returned texture, which lasts until its entry is dropped or remade. Null
// means it could not be made, and that result is kept too, so a failure is not repeated every
// frame.
SDL_Texture* TextureStore::get(const Texture& texture) {
    // Comes before the lookup because it may erase entries, including the one asked for.
    share_budget();
    auto it = entries_.find(&texture);
    // Entries are keyed by address, so the name, source and language state are compared as well:
    // the Texture at that address may have changed since its entry was made.
    if (it == entries_.end() || it->second.name != texture.name ||
        it->second.source != texture.source || it->second.label != language_state(texture.look)) {
        // The source as it was before make(), which may mark the Texture unreadable; if that
        // changes it in place, the next call makes its placeholder once.
        Entry entry{texture.name, texture.source, language_state(texture.look), nullptr};
        entry.texture = make(texture);
        int w = 0;
        int h = 0;
        if (entry.texture) {
            SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &w, &h);
        }
        entry.pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        // make() may erase entries through share_budget(), so the old iterator is replaced here
        // without being used again.
        it = entries_.insert_or_assign(&texture, std::move(entry)).first;
    }
    it->second.drawn = frame_;
    return it->second.texture.get();
}

// A file that fails to decode is marked unreadable and its placeholder is drawn in the same call,
// so the caller gets a picture in this frame if one can be made.
TexturePtr TextureStore::make(const Texture& texture) {
    const Texture* drawn = &texture;
    if (texture.source == TextureSource::file) {
        std::string error;
        if (SurfacePtr image = decode(texture, error)) {
            return upload(image.get());
        }
        warn_once("unreadable image " + texture.name,
                  "image \"%s\" could not be decoded (%s); drawing its placeholder instead",
                  texture.name.c_str(), error.c_str());
        // Marked before the lookup by name, so that the lookup can give the placeholder in place
        // of the file's entry.
        textures_.mark_unreadable(texture.name);
        drawn = &textures_.get(texture.name);
        // Its placeholder takes its place in the budget.
        shared_among_ = 0;
        // The count was zeroed because share_budget() returns early while the number of textures
        // is unchanged, and here only a size may have changed.
        share_budget();
    }
    const PixelSize size =
        within_budget(drawn->name, {std::min(pixels(drawn->size.width), max_side_),
                                    std::min(pixels(drawn->size.height), max_side_)});
    SurfacePtr art = pictures_.take(*drawn, size.width, size.height);
    return art ? upload(art.get()) : nullptr;
}

// Pixels the picture would take at full size, before the budget shrinks it: a file of 100.2 by 50
// counts as 101 * 50 = 5050.
std::size_t TextureStore::whole_pixels(const Texture& texture) const {
    const auto side = [this](float points) {
        return static_cast<std::size_t>(std::min(pixels(points), max_side_));
    };
    if (texture.source == TextureSource::file) {
        // One too large is refused before decoding, and drawn as its placeholder.
        const bool refused = texture.size.width > max_side_ || texture.size.height > max_side_;
        return refused ? 0 : side(texture.size.width) * side(texture.size.height);
    }
    // A placeholder with neither shape nor art claims none of the budget.
    if (texture.source == TextureSource::placeholder && texture.look.shape == Shape::none &&
        !texture.look.art) {
        return 0;
    }
    return side(texture.size.width) * side(texture.size.height);
}

// Compares only the number of textures, so a change that keeps the number the same needs
// shared_among_ reset first, as make() does.
void TextureStore::share_budget() {
    if (textures_.size() == shared_among_) {
        return;
    }
    shared_among_ = textures_.size();
    std::vector<std::size_t> pictures;
    textures_.for_each([&](const Texture& texture) { pictures.push_back(whole_pixels(texture)); });
    budget_.share(std::move(pictures));
    // Entries larger than the new share are dropped and made again, smaller, when next drawn.
    // Those that fit stay as they are, even if the share has grown.
    std::erase_if(entries_,
                  [this](const auto& entry) { return entry.second.pixels > budget_.share(); });
}

// The warning has one key for all pictures, so it names only the first one that had to shrink.
PixelSize TextureStore::within_budget(const std::string& name, PixelSize whole) const {
    const PixelSize fitted = budget_.fit(whole);
    if (fitted.width != whole.width || fitted.height != whole.height) {
        warn_once("picture budget",
                  "the pictures take %.1f MiB, more than the %.1f MiB kept for them: the largest "
                  "are drawn from smaller copies (\"%s\" at %dx%d instead of %dx%d)",
                  mebibytes(budget_.needed_bytes()), mebibytes(budget_.bytes()), name.c_str(),
                  fitted.width, fitted.height, whole.width, whole.height);
    }
    return fitted;
}

// Returns null with `error` filled in on failure. The caller decides what is drawn instead.
SurfacePtr TextureStore::decode(const Texture& texture, std::string& error) const {
    // The size comes from the file's header: refuse huge pictures before decoding them.
    if (texture.size.width > max_side_ || texture.size.height > max_side_) {
        error = "larger than " + std::to_string(max_side_) + " pixels a side";
        return nullptr;
    }
    if (!texture.file) {
        error = "no file";
        return nullptr;
    }
    SurfacePtr loaded(IMG_Load(texture.file->c_str()));
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    // Checked again on the decoded picture, whose real size may differ from the one recorded in
    // the Texture.
    if (loaded->w > max_side_ || loaded->h > max_side_) {
        error = "larger than " + std::to_string(max_side_) + " pixels a side";
        return nullptr;
    }
    // Fitted from the decoded size, so the copy keeps to the budget whatever size was recorded.
    if (const PixelSize size = within_budget(texture.name, {loaded->w, loaded->h});
        size.width != loaded->w || size.height != loaded->h) {
        // Stretched before it is converted, so that only the copy is converted.
        loaded = stretched(std::move(loaded), size, pictures_.format(), error);
        if (!loaded) {
            return nullptr;
        }
    }
    SurfacePtr converted = in_format(std::move(loaded), pictures_.format());
    if (!converted) {
        error = SDL_GetError();
    }
    return converted;
}

// SDL copies the pixels into the texture, so the caller still owns the surface and may free it
// afterwards.
TexturePtr TextureStore::upload(SDL_Surface* surface) const {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface));
    if (!texture) {
        warn("could not make a texture: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Smooths pictures drawn at another size than their own, as those shrunk for the budget often
    // are.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// A white disc that fades out towards its rim, made on first use. If making it fails, dot_ stays
// null and the next call tries again.
SDL_Texture* TextureStore::dot() {
    if (!dot_) {
        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) {
            return nullptr;
        }
        const double r = kDotSize / 2.0;
        for (int y = 0; y < kDotSize; ++y) {
            // The pitch is in bytes and may exceed the width times 4, so rows are stepped in bytes
            // before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kDotSize; ++x) {
                // Distance from the pixel's centre to the middle, as a share of the radius: pixel
                // (31, 31) gives about 0.022, and the corners exceed 1, which the clamp turns into
                // zero opacity.
                const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
                const double a = std::clamp(1.0 - d, 0.0, 1.0);
                // Squaring softens the rim: halfway out, a is 0.5 and the alpha is 255 * 0.25,
                // rounded to 64. The colour stays white even where it is transparent, so smooth
                // scaling brings in no dark edge.
                row[x] = static_cast<std::uint32_t>(std::lround(255 * a * a)) << 24 | 0xffffffu;
            }
        }
        surface = in_format(std::move(surface), pictures_.format());
        dot_ = surface ? upload(surface.get()) : nullptr;
    }
    return dot_.get();
}

// Counts textures really held, the dot included; entries that only remember a failure are left
// out.
std::size_t TextureStore::size() const {
    std::size_t count = dot_ ? 1 : 0;
    for (const auto& [texture, entry] : entries_) {
        count += entry.texture ? 1 : 0;
    }
    return count;
}

// Goes by the source recorded when the entry was made, and leaves out the dot.
std::size_t TextureStore::size(TextureSource source) const {
    std::size_t count = 0;
    for (const auto& [texture, entry] : entries_) {
        count += entry.texture && entry.source == source ? 1 : 0;
    }
    return count;
}

// Drops long-idle textures first, then, if more than kept_bytes_ remain, the least recently drawn
// until the rest fit.
void TextureStore::next_frame() {
    ++frame_;
    // A texture not drawn for the idle frames belongs to a screen left a while ago: it goes,
    // whatever the bytes.
    std::erase_if(entries_, [this](const auto& entry) {
        // With 100 idle frames allowed, a texture last drawn in frame 5 goes in frame 106. Entries
        // without a texture stay, since they hold no pixels and spare another failed attempt.
        return entry.second.texture && frame_ - entry.second.drawn > idle_frames_;
    });
    std::size_t held = bytes();
    if (held <= kept_bytes_) {
        return;
    }
    using Kept = decltype(entries_)::iterator;
    std::vector<Kept> idle;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // The counter has already moved on, so in frame 10 a texture drawn in frame 9 is spared
        // and one drawn in frame 8 may go. The total can therefore stay above the limit while
        // enough is on screen.
        if (it->second.texture && it->second.drawn + 1 < frame_) {
            idle.push_back(it);
        }
    }
    std::sort(idle.begin(), idle.end(),
              [](Kept a, Kept b) { return a->second.drawn < b->second.drawn; });
    for (const Kept it : idle) {
        if (held <= kept_bytes_) {
            break;
        }
        held -= it->second.pixels * PictureBudget::kBytesPerPixel;
        // Iterators gathered earlier are still used after this, so entries_ must be a container
        // whose erase leaves the others valid.
        entries_.erase(it);
    }
}

// Counts as a draw for the idle rules without making anything: a texture that has no entry is left
// alone.
void TextureStore::keep_shown(const Texture& texture) {
    if (const auto it = entries_.find(&texture); it != entries_.end()) {
        it->second.drawn = frame_;
    }
}

std::size_t TextureStore::bytes() const {
    std::size_t pixels = 0;
    for (const auto& [texture, entry] : entries_) {
        pixels += entry.texture ? entry.pixels : 0;
    }
    return pixels * PictureBudget::kBytesPerPixel;
}

// Pointers handed out by get() and dot() are invalid after this; later calls make the textures
// anew.
void TextureStore::clear() {
    entries_.clear();
    dot_.reset();
}

}  // namespace engine::sdl
