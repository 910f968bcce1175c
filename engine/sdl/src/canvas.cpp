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
    // Design points to output pixels: x·sx, height − y·sy.
    double sx = 1, sy = 1, height = kDesignSize.height;

    [[nodiscard]] SDL_FPoint to_pixels(const Transform& world, double x, double y) const {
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

    [[nodiscard]] double pixels_per_point(const Transform& world) const {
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
    impl_->sx = design.width > 0 ? w / static_cast<double>(design.width) : 1.0;
    impl_->sy = design.height > 0 ? h / static_cast<double>(design.height) : 1.0;
    impl_->height = h;
    impl_->batch.set_output(w, h);
    impl_->text.next_frame();
    impl_->store.next_frame();
    impl_->pictures.next_frame();
    impl_->pictures.prepare_new();
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(impl_->renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(impl_->renderer);
}

void SdlCanvas::draw_image(const Texture& texture, const Transform& world, Size size,
                           std::uint8_t opacity) {
    if (opacity == 0) {
        return;
    }
    if (SDL_Texture* t = impl_->store.get(texture)) {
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
    const float w = rendered.width * to_points;
    const float h = rendered.height * to_points;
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
    return texture_count() - impl_->store.size(TextureSource::file) -
           impl_->store.size(TextureSource::placeholder);
}

std::size_t SdlCanvas::picture_bytes() const {
    return impl_->store.bytes();
}

void SdlCanvas::forget_textures() {
    impl_->store.clear();
    impl_->text.clear();
}

}  // namespace engine::sdl
