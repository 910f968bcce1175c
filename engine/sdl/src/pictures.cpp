#include "engine/sdl/pictures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/placeholder_art.h"
#include "engine/sdl/svg_art.h"

namespace engine::sdl {

namespace {

int pixels(float points) {
    return std::clamp(static_cast<int>(std::ceil(points)), 1, SdlCanvas::kMaxImageSide);
}

// What a worker makes: the picture without its words, or the reason drawn art failed.
struct Made {
    SurfacePtr surface;
    std::string art_error;
};

// Everything a worker needs, copied, so that it touches nothing the drawing thread owns.
struct Plan {
    ImageLook look;
    std::string name;
    TextureSource source = TextureSource::fallback;
    std::optional<ArtPicture> art;
    int width = 1;
    int height = 1;
    const PictureCache* cache = nullptr;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    // The bytes of the picture once made ahead; 0 until then.
    mutable std::atomic<std::size_t> made_bytes{0};

    // The picture in `format`.
    [[nodiscard]] Made make() const {
        Made made = make_argb();
        made.surface = in_format(std::move(made.surface), format);
        return made;
    }

    [[nodiscard]] Made make_argb() const {
        Made made;
        if (art) {
            if (cache) {
                if ((made.surface = cache->load(art->svg, width, height))) {
                    return made;
                }
            }
            made.surface = rasterise_svg(art->svg, width, height, made.art_error);
            if (made.surface) {
                if (cache) {
                    cache->store(art->svg, *made.surface);
                }
                return made;
            }
        }
        if (source == TextureSource::placeholder) {
            made.surface = draw_placeholder(look, name, width, height, nullptr);
        } else {
            made.surface = draw_checker(width, height);
        }
        return made;
    }
};

}  // namespace

struct Pictures::Impl {
    struct Pending {
        std::string name;
        TextureSource source;
        std::string label;  // a label from the word tables changes with the language
        int width;
        int height;
        std::shared_ptr<Plan> plan;
        std::future<Made> made;   // valid while made ahead and not taken
        std::uint64_t asked = 0;  // the frame it was made ahead in
    };

    // Whether the entry holds a picture made ahead, finished or not, that nobody took.
    static bool unclaimed(const Pending& entry) { return entry.plan && entry.made.valid(); }

    Impl(SdlFonts& f, TextureCache& t, unsigned count, std::optional<std::filesystem::path> dir,
         Uint32 fmt)
        : fonts(f), textures(t), format(fmt) {
        if (dir) {
            cache.emplace(std::move(*dir));
        }
        // SDL shares one pixel format object per format among all surfaces, counting its users,
        // and frees it with its last surface. Holding the two formats the workers make surfaces
        // in for as long as they run means a format is never freed by one worker while another
        // takes it up.
        for (const Uint32 held :
             {Uint32{SDL_PIXELFORMAT_ARGB8888}, Uint32{SDL_PIXELFORMAT_ABGR8888}, format}) {
            if (count > 0) {
                held_formats.emplace_back(SDL_AllocFormat(held));
            }
        }
        for (unsigned i = 0; i < count; ++i) {
            threads.emplace_back([this] { work(); });
        }
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    void work() {
        while (true) {
            std::packaged_task<Made()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) {
                    return;
                }
                job = std::move(queue.front());
                queue.pop_front();
            }
            job();
        }
    }

    // The plan of a texture's picture; reads templates, so only on the drawing thread.
    std::shared_ptr<Plan> plan(const Texture& texture, int width, int height) {
        auto p = std::make_shared<Plan>();
        p->look = texture.look;
        p->name = texture.name;
        p->source = texture.source;
        p->width = width;
        p->height = height;
        p->cache = cache ? &*cache : nullptr;
        p->format = format;
        if (texture.source == TextureSource::placeholder && texture.look.art) {
            std::string error;
            p->art = textures.art().picture(texture.look, width, height, error);
            if (!p->art) {
                report_art(texture.name, error);
            }
        }
        return p;
    }

    void report_art(const std::string& name, const std::string& error) {
        warn_once("art:" + name, "art of '%s' not drawn (%s); drawing its placeholder instead",
                  name.c_str(), error.c_str());
    }

    void submit(const Texture& texture) {
        const auto known = pending.find(&texture);
        if (texture.source == TextureSource::file ||
            (known != pending.end() && known->second.name == texture.name &&
             known->second.source == texture.source &&
             known->second.label == language_state(texture.look)) ||
            (texture.source == TextureSource::placeholder && texture.look.shape == Shape::none &&
             !texture.look.art)) {
            return;
        }
        const int w = pixels(texture.size.width);
        const int h = pixels(texture.size.height);
        std::shared_ptr<Plan> p = plan(texture, w, h);
        std::packaged_task<Made()> job([p] {
            Made made = p->make();
            if (made.surface) {
                p->made_bytes = static_cast<std::size_t>(made.surface->pitch) * made.surface->h;
            }
            return made;
        });
        Pending entry{texture.name,     texture.source, language_state(texture.look), w, h, p,
                      job.get_future(), frame};
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
        }
        wake.notify_one();
        pending.insert_or_assign(&texture, std::move(entry));
    }

    // Adds the words: the drawing's text box, or the placeholder's label.
    void finish(SDL_Surface& surface, const Plan& p, bool drawn) {
        if (drawn && p.art && p.art->text) {
            const ArtText& t = *p.art->text;
            const SDL_Rect box{static_cast<int>(t.x * surface.w), static_cast<int>(t.y * surface.h),
                               static_cast<int>(t.width * surface.w),
                               static_cast<int>(t.height * surface.h)};
            draw_text_in_box(surface, t.text, box, {t.colour.r, t.colour.g, t.colour.b, 255}, fonts,
                             t.language);
        } else if (!drawn && p.source == TextureSource::placeholder) {
            draw_placeholder_label(surface, p.look, p.name, fonts);
        }
    }

    SdlFonts& fonts;
    TextureCache& textures;
    Uint32 format;
    std::optional<PictureCache> cache;
    std::size_t seen = 0;
    std::uint64_t frame = 0;
    std::unordered_map<const Texture*, Pending> pending;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::packaged_task<Made()>> queue;
    bool stopping = false;
    struct FormatFree {
        void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
    };
    std::vector<std::unique_ptr<SDL_PixelFormat, FormatFree>> held_formats;
    std::vector<std::thread> threads;
};

Pictures::Pictures(SdlFonts& fonts, TextureCache& textures, unsigned workers,
                   std::optional<std::filesystem::path> cache_dir, Uint32 format)
    : impl_(std::make_unique<Impl>(fonts, textures, workers, std::move(cache_dir), format)) {}

Pictures::~Pictures() = default;

Uint32 Pictures::format() const {
    return impl_->format;
}

unsigned Pictures::default_workers() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

void Pictures::next_frame() {
    ++impl_->frame;
    for (auto& [texture, entry] : impl_->pending) {
        // One still being made is left to its worker; dropping its future would wait for it.
        if (Impl::unclaimed(entry) && impl_->frame - entry.asked > kUnclaimedFrames &&
            entry.made.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            // Left as a marker that it was made, so that it is not prepared again: take()
            // makes it at once when it is wanted after all.
            entry.plan.reset();
            entry.made = {};
        }
    }
}

std::size_t Pictures::unclaimed() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->pending.begin(), impl_->pending.end(),
                      [](const auto& entry) { return Impl::unclaimed(entry.second); }));
}

std::size_t Pictures::unclaimed_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [texture, entry] : impl_->pending) {
        bytes += Impl::unclaimed(entry) ? entry.plan->made_bytes.load() : 0;
    }
    return bytes;
}

void Pictures::prepare_new() {
    if (impl_->threads.empty() || impl_->textures.size() == impl_->seen) {
        return;
    }
    impl_->seen = impl_->textures.size();
    // Largest first: the big pictures take longest, and the small ones fill in beside them.
    std::vector<const Texture*> all;
    impl_->textures.for_each([&all](const Texture& texture) { all.push_back(&texture); });
    std::stable_sort(all.begin(), all.end(), [](const Texture* a, const Texture* b) {
        return a->size.width * a->size.height > b->size.width * b->size.height;
    });
    for (const Texture* texture : all) {
        impl_->submit(*texture);
    }
}

SurfacePtr Pictures::take(const Texture& texture, int width, int height) {
    if (texture.source == TextureSource::placeholder && texture.look.shape == Shape::none &&
        !texture.look.art) {
        return nullptr;
    }
    width = std::clamp(width, 1, SdlCanvas::kMaxImageSide);
    height = std::clamp(height, 1, SdlCanvas::kMaxImageSide);
    std::shared_ptr<Plan> p;
    Made made;
    auto it = impl_->pending.find(&texture);
    if (it != impl_->pending.end() && it->second.made.valid() && it->second.name == texture.name &&
        it->second.source == texture.source && it->second.label == language_state(texture.look) &&
        it->second.width == width && it->second.height == height) {
        p = it->second.plan;
        made = it->second.made.get();
    } else {
        p = impl_->plan(texture, width, height);
        made = p->make();
    }
    // Kept as a marker that this picture has been made, so that it is not prepared again.
    impl_->pending.insert_or_assign(&texture, Impl::Pending{texture.name,
                                                            texture.source,
                                                            language_state(texture.look),
                                                            width,
                                                            height,
                                                            nullptr,
                                                            {},
                                                            impl_->frame});
    if (!made.art_error.empty()) {
        impl_->report_art(texture.name, made.art_error);
    }
    if (made.surface) {
        impl_->finish(*made.surface, *p, made.art_error.empty() && p->art.has_value());
    }
    return std::move(made.surface);
}

}  // namespace engine::sdl
