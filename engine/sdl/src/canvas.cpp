#include "engine/sdl/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "geometry_batch.h"
#include "text_cache.h"
#include "texture_store.h"

namespace engine::sdl {

namespace {

// Text is rendered at the pixel size it shows at, in steps that keep the number of distinct
// font sizes small while a label is being scaled by an action.
int text_pixel_size(float points, double pixels_per_point) {
    // The step grows with the size: 30.7 pixels takes step 2, so 15.35 rounds to 15 and gives 30;
    // 50 takes step 4, so 12.5 rounds to 13 and gives 52. The result is at least 1, which
    // draw_text relies on when it divides by it.
    const double exact = std::max(1.0, points * pixels_per_point);
    const int step = exact <= 24 ? 1 : exact <= 48 ? 2 : exact <= 96 ? 4 : 8;
    const int rounded = static_cast<int>(std::lround(exact / step)) * step;
    return std::clamp(rounded, 1, SdlFonts::kMaxPixelSize);
}

// Whether the renderer rasterises in software, whose triangles have limits (geometry_batch.h).
bool rasterises_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Where the text sits in its box: the share of the free room left of it (below it).
float room_before(HAlign align) {
    return align == HAlign::left ? 0.0f : align == HAlign::center ? 0.5f : 1.0f;
}
float room_below(VAlign align) {
    // Node space has y going up, so bottom alignment leaves no room below and top alignment leaves
    // all of it.
    return align == VAlign::bottom ? 0.0f : align == VAlign::center ? 0.5f : 1.0f;
}

}  // namespace

struct SdlCanvas::Impl {
    Impl(SDL_Renderer* r, SdlFonts& f, TextureCache& t, Pictures* given, std::size_t budget,
         std::size_t kept)
        : renderer(r),
          fonts(f),
          own_pictures(given ? nullptr : std::make_unique<Pictures>(f, t)),
          pictures(given ? *given : *own_pictures),
          store(r, pictures, t, budget, kept, kIdleFrames),
          text(r, pictures.format()),
          software(rasterises_in_software(r)) {}

    SDL_Renderer* renderer;
    SdlFonts& fonts;
    std::unique_ptr<Pictures> own_pictures;
    Pictures& pictures;
    TextureStore store;
    TextCache text;
    GeometryBatch batch;
    bool software;
    TexturePtr kept;          // the game's picture between frames, when drawn by changes
    bool kept_stale = false;  // the window shows a later frame than it
    // Design points to output pixels: x·sx, height − y·sy.
    double sx = 1, sy = 1, height = kDesignSize.height;
    int width = static_cast<int>(kDesignSize.width);  // of the output, in pixels

    [[nodiscard]] SDL_FPoint to_pixels(const Transform& world, double x, double y) const {
        // Node to design points first, then to pixels with y flipped. With a 768 × 1024 design on
        // a 384 × 512 output both scales are 0.5: design point (0, 1024) lands at (0, 0), the
        // top-left, and (0, 0) at (0, 512).
        const double wx = world.a * x + world.c * y + world.tx;
        const double wy = world.b * x + world.d * y + world.ty;
        return {static_cast<float>(wx * sx), static_cast<float>(height - wy * sy)};
    }

    // The height of `texture` when the batch must keep triangles within the renderer's limits.
    [[nodiscard]] int limited_rows(SDL_Texture* texture) const {
        int rows = 0;
        if (software && texture) {
            SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &rows);
        }
        return rows;
    }

    // The rectangle (x, y, w, h) of node space, with texture corners top-left at (x, y + h).
    void quad(const Transform& world, float x, float y, float w, float h, SDL_Color color,
              SDL_Texture* texture) {
        const std::array<SDL_Vertex, 4> corners{{
            {to_pixels(world, x, y + h), color, {0, 0}},
            {to_pixels(world, x + w, y + h), color, {1, 0}},
            {to_pixels(world, x + w, y), color, {1, 1}},
            {to_pixels(world, x, y), color, {0, 1}},
        }};
        batch.add_quad(corners, limited_rows(texture));
        batch.draw(renderer, texture);
    }

    // Design points onto an output of w × h pixels, for the frame that starts.
    void map(Size design, int w, int h) {
        sx = design.width > 0 ? w / static_cast<double>(design.width) : 1.0;
        sy = design.height > 0 ? h / static_cast<double>(design.height) : 1.0;
        height = h;
        width = w;
        batch.set_output(w, h);
        text.next_frame();
        store.next_frame();
        pictures.next_frame();
        pictures.prepare_new();
    }

    // Clears `area` of the output, widened to whole pixels, and draws what of `frame` meets it
    // on `canvas`, clipped to it.
    void redraw(const Rect& area, const DrawList& frame, Canvas& canvas) {
        // A margin for edges rounded outward.
        constexpr int kMargin = 2;
        const int w = width;
        const auto out_h = static_cast<int>(height);
        const int left = std::max(0, static_cast<int>(std::floor(area.min_x() * sx)) - kMargin);
        const int right = std::min(w, static_cast<int>(std::ceil(area.max_x() * sx)) + kMargin);
        const int top =
            std::max(0, static_cast<int>(std::floor(height - area.max_y() * sy)) - kMargin);
        const int bottom =
            std::min(out_h, static_cast<int>(std::ceil(height - area.min_y() * sy)) + kMargin);
        if (right <= left || bottom <= top) {
            return;
        }
        const SDL_Rect clip{left, top, right - left, bottom - top};
        SDL_RenderSetClipRect(renderer, &clip);
        // SDL_RenderClear ignores the clip: the area is filled with the colour as it is.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // What meets the clip, with room for a rasteriser that rounds an edge a pixel outward.
        const double pad_x = kMargin / sx;
        const double pad_y = kMargin / sy;
        const Rect reach(static_cast<float>(left / sx - pad_x),
                         static_cast<float>((height - bottom) / sy - pad_y),
                         static_cast<float>(clip.w / sx + 2 * pad_x),
                         static_cast<float>(clip.h / sy + 2 * pad_y));
        frame.play(canvas, &reach);
    }

    [[nodiscard]] double pixels_per_point(const Transform& world) const {
        // The determinant is the factor by which areas grow, so its root is the average length
        // scale. Rotation leaves it unchanged, and the absolute value lets mirrored nodes through.
        return std::sqrt(std::abs(world.a * world.d - world.b * world.c) * sx * sy);
    }
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SdlFonts& fonts, TextureCache& textures,
                     Pictures* pictures, std::size_t picture_budget, std::size_t kept_textures)
    : impl_(std::make_unique<Impl>(renderer, fonts, textures, pictures, picture_budget,
                                   kept_textures)) {}

SdlCanvas::~SdlCanvas() = default;

void SdlCanvas::begin_frame(Size design, Color4B clear) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    impl_->map(design, w, h);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(impl_->renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(impl_->renderer);
}

void SdlCanvas::draw_kept_frame(Size design, const DrawList& frame, const FrameChange& change,
                                Color4B clear) {
    SDL_Renderer* r = impl_->renderer;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    int kept_w = 0;
    int kept_h = 0;
    if (impl_->kept) {
        SDL_QueryTexture(impl_->kept.get(), nullptr, nullptr, &kept_w, &kept_h);
    }
    if (change.everywhere) {
        // A frame drawn whole goes straight to the window, which costs no copy; the picture is
        // brought up to date when only parts change again.
        impl_->kept_stale = true;
        SDL_SetRenderTarget(r, nullptr);
        begin_frame(design, clear);
        frame.play(*this);
        return;
    }
    bool whole = impl_->kept_stale;
    if (!impl_->kept || kept_w != w || kept_h != h) {
        impl_->kept.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            std::max(1, w), std::max(1, h)));
        if (impl_->kept) {
            // Copied over the output pixel for pixel, alpha and all.
            SDL_SetTextureBlendMode(impl_->kept.get(), SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(impl_->kept.get(), SDL_ScaleModeNearest);
        }
        whole = true;
    }
    // Without a kept picture (the renderer could not make one) the frame goes to the window.
    SDL_SetRenderTarget(r, impl_->kept.get());
    impl_->map(design, w, h);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
    if (whole) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderClear(r);
        frame.play(*this);
    } else {
        for (const Rect& area : change.areas) {
            impl_->redraw(area, frame, *this);
        }
        SDL_RenderSetClipRect(r, nullptr);
        // What shows outside the redrawn parts is on screen too: its textures are not freed.
        frame.each_texture([this](const Texture& texture) { impl_->store.keep_shown(texture); });
    }
    impl_->kept_stale = false;
    if (impl_->kept) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, impl_->kept.get(), nullptr, nullptr);
    }
}

void SdlCanvas::forget_kept_frame() {
    impl_->kept.reset();
}

void SdlCanvas::draw_image(const Texture& texture, const Transform& world, Size size,
                           std::uint8_t opacity) {
    if (opacity == 0) {
        return;
    }
    if (SDL_Texture* t = impl_->store.get(texture)) {
        // White vertices leave the picture's own colours unchanged; only alpha carries the
        // opacity.
        impl_->quad(world, 0, 0, size.width, size.height, SDL_Color{255, 255, 255, opacity}, t);
    }
}

void SdlCanvas::draw_rect(const Transform& world, Size size, Color4B color) {
    if (color.a == 0) {
        return;
    }
    impl_->quad(world, 0, 0, size.width, size.height, SDL_Color{color.r, color.g, color.b, color.a},
                nullptr);
}

void SdlCanvas::draw_text(std::string_view text, const TextStyle& style, const Transform& world,
                          Size size, std::uint8_t opacity) {
    if (opacity == 0 || text.empty() || style.size <= 0) {
        return;
    }
    const int pixel_size = text_pixel_size(style.size, impl_->pixels_per_point(world));
    const auto shaped = impl_->fonts.for_text(style.font_file, pixel_size, text);
    const RenderedText rendered = impl_->text.get(shaped.font, shaped.text);
    if (!rendered.texture) {
        return;
    }
    // Back from rendered pixels to node points at the label's own font size.
    const float to_points = style.size / static_cast<float>(pixel_size);
    // At size 20 and 1.5 pixels a point the text is rendered at 30, so 90 rendered pixels become
    // 60 points. The rounding in text_pixel_size thus changes sharpness, not layout.
    const float w = rendered.width * to_points;
    const float h = rendered.height * to_points;
    // Text larger than its box makes the free room negative: 60 points centred in 40 start at -10
    // and stick out equally on both sides.
    impl_->quad(world, (size.width - w) * room_before(style.h_align),
                (size.height - h) * room_below(style.v_align), w, h,
                SDL_Color{style.color.r, style.color.g, style.color.b, opacity}, rendered.texture);
}

void SdlCanvas::draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                               bool additive) {
    SDL_Texture* t = texture ? impl_->store.get(*texture) : impl_->store.dot();
    if (!t || count == 0) {
        return;
    }
    const int rows = impl_->limited_rows(t);
    for (std::size_t i = 0; i < count; ++i) {
        const ParticleQuad& q = quads[i];
        const double radians = q.rotation * std::numbers::pi / 180.0;
        const double c = std::cos(radians) * q.size / 2;
        const double s = std::sin(radians) * q.size / 2;
        const double cx = q.position.x * impl_->sx;
        const double cy = impl_->height - q.position.y * impl_->sy;
        const SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
        // Corners in screen orientation (y down), turned clockwise by the rotation.
        const auto corner = [&](double ux, double uy, float tu, float tv) {
            const double ox = ux * c - uy * s;
            const double oy = ux * s + uy * c;
            return SDL_Vertex{
                {static_cast<float>(cx + ox * impl_->sx), static_cast<float>(cy + oy * impl_->sy)},
                color,
                {tu, tv}};
        };
        impl_->batch.add_quad(
            {{corner(-1, -1, 0, 0), corner(1, -1, 1, 0), corner(1, 1, 1, 1), corner(-1, 1, 0, 1)}},
            rows);
    }
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(t, mode);
    impl_->batch.draw(impl_->renderer, t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::draw_overlay_text(std::string_view text, const SDL_Rect& box,
                                  const OverlayStyle& style) {
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawColor(r, style.background.r, style.background.g, style.background.b,
                           style.background.a);
    SDL_RenderFillRect(r, &box);
    const int size = overlay_text_size(text, box, style);
    const auto shaped = impl_->fonts.for_text({}, size, text, style.language);
    const RenderedText rendered = impl_->text.get(shaped.font, shaped.text);
    if (!rendered.texture) {
        return;
    }
    const SDL_Rect at{box.x + (box.w - rendered.width) / 2, box.y + (box.h - rendered.height) / 2,
                      rendered.width, rendered.height};
    SDL_SetTextureColorMod(rendered.texture, style.text.r, style.text.g, style.text.b);
    SDL_SetTextureAlphaMod(rendered.texture, style.text.a);
    // Even the smallest size may not fit a tiny box: never draw outside it.
    SDL_RenderSetClipRect(r, &box);
    SDL_RenderCopy(r, rendered.texture, nullptr, &at);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetTextureColorMod(rendered.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(rendered.texture, 255);
}

int SdlCanvas::overlay_text_size(std::string_view text, const SDL_Rect& box,
                                 const OverlayStyle& style) {
    const int room_w = std::max(1, box.w - 16);
    const int room_h = std::max(1, box.h - 4);
    int size = std::clamp(style.font_size, 1, SdlFonts::kMaxPixelSize);
    const auto render = [&] {
        const auto shaped = impl_->fonts.for_text({}, size, text, style.language);
        return impl_->text.get(shaped.font, shaped.text);
    };
    RenderedText rendered = render();
    // Glyph sizes do not scale exactly with the font size: shrink until it fits.
    while (rendered.texture && size > 1 && (rendered.width > room_w || rendered.height > room_h)) {
        const double fit = std::min(static_cast<double>(room_w) / rendered.width,
                                    static_cast<double>(room_h) / rendered.height);
        size = std::max(1, std::min(size - 1, static_cast<int>(size * fit)));
        rendered = render();
    }
    return size;
}

std::size_t SdlCanvas::texture_count() const {
    return impl_->store.size() + impl_->text.size();
}

std::size_t SdlCanvas::textures_beyond_art() const {
    // What remains is the text textures and those the store holds from other sources.
    return texture_count() - impl_->store.size(TextureSource::file) -
           impl_->store.size(TextureSource::placeholder);
}

std::size_t SdlCanvas::picture_bytes() const {
    return impl_->store.bytes();
}

void SdlCanvas::forget_textures() {
    impl_->kept.reset();
    impl_->store.clear();
    impl_->text.clear();
}

}  // namespace engine::sdl
