#include "engine/sdl/placeholder_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

namespace {

constexpr int kMinLabelPixels = 6;
constexpr int kMaxLabelPixels = 64;

SurfacePtr make_surface(int width, int height) {
    return SurfacePtr(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Channels are on a 0 to 255 scale and are rounded and clamped, so callers can pass raw products.
// The arguments come alpha last but are packed alpha first: argb(255, 0, 255, 255) gives
// 0xFFFF00FF.
std::uint32_t argb(double r, double g, double b, double a) {
    auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Signed distance from (x, y) to the shape's edge, negative inside; the shape fills the box
// centred on the origin with half sizes hx, hy.
double shape_distance(Shape shape, double x, double y, double hx, double hy) {
    // Folding the point into the positive quarter lets one corner stand for all four.
    x = std::abs(x);
    y = std::abs(y);
    if (shape == Shape::ellipse) {
        // A first-order estimate (value over gradient length), exact on the axes.
        const double k0 = std::hypot(x / hx, y / hy);
        const double k1 = std::hypot(x / (hx * hx), y / (hy * hy));
        // At the exact centre k1 is 0 and cannot divide, so the distance to the nearer edge is
        // used. On the x axis with hx 50 and x 40, k0 is 0.8 and k1 is 0.016, which gives 0.8 *
        // -0.2 / 0.016 = -10.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(hx, hy);
    }
    // With a radius of 0 the same formula describes a plain rectangle.
    const double radius = shape == Shape::rounded ? std::min(hx, hy) * 0.35 : 0.0;
    const double qx = x - (hx - radius);
    const double qy = y - (hy - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // The first term measures how far the point lies beyond the box shrunk by the radius, the
    // second how deep it lies within it; at least one of them is 0. With half sizes of 50 the
    // radius is 17.5, and at (50, 0) qx is 17.5, so the result is 17.5 + 0 - 17.5 = 0, on the
    // edge.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// The pitch counts bytes and may include padding after the last pixel, so the step is made on a
// byte pointer before the cast.
std::uint32_t* row_of(SDL_Surface& surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                            y * surface.pitch);
}

// The shapes are symmetric about both centre lines, and a pixel's offset from the centre is a
// multiple of a half, so its mirror image has exactly the negated offset: one quarter is worked
// out and copied to the other three.
void fill_shape(SDL_Surface& surface, const ImageLook& look) {
    const double w = surface.w;
    const double h = surface.h;
    // The rim is a thirtieth of the shorter side within limits: 90 pixels give 3, while 300 would
    // give 10 and are held to 6.
    const double outline = std::clamp(std::min(w, h) / 30.0, 1.5, 6.0);
    const double r = look.fill.r, g = look.fill.g, b = look.fill.b;
    const double dark = 0.6;
    // Halves are rounded up so that an odd size keeps its middle row and column. At width 5, x
    // runs over 0, 1, 2 with mirrors 4, 3, 2, and the middle pixel is its own mirror.
    for (int y = 0; y < (surface.h + 1) / 2; ++y) {
        std::uint32_t* top = row_of(surface, y);
        std::uint32_t* bottom = row_of(surface, surface.h - 1 - y);
        for (int x = 0; x < (surface.w + 1) / 2; ++x) {
            double coverage = 0;
            double edge = 0;
            // Shape::none keeps the coverage at 0, so the whole surface is written with zero
            // alpha.
            if (look.shape != Shape::none) {
                const double d =
                    shape_distance(look.shape, x + 0.5 - w / 2, y + 0.5 - h / 2, w / 2, h / 2);
                // The edge is softened over one pixel: a centre half a pixel inside is fully
                // covered, one on the edge is half covered, and one half a pixel outside is clear.
                coverage = std::clamp(0.5 - d, 0.0, 1.0);
                // This is 1 in the rim and fades to 0 over one pixel at its inner side. With an
                // outline of 3, d = -2.5 gives 1, -3 gives 0.5 and -3.5 gives 0.
                edge = std::clamp(d + outline + 0.5, 0.0, 1.0);
            }
            const double shade = 1 - edge * (1 - dark);
            const std::uint32_t value =
                argb(r * shade, g * shade, b * shade, look.fill.a * coverage);
            const int mirror = surface.w - 1 - x;
            top[x] = top[mirror] = bottom[x] = bottom[mirror] = value;
        }
    }
}

// A label laid out: its lines rendered, each centred in the box, one line skip apart.
struct Layout {
    std::vector<SurfacePtr> lines;  // null for an empty line
    int line_skip = 0;
    int line_height = 0;  // of a rendered line

    [[nodiscard]] int height() const {
        return static_cast<int>(lines.size() - 1) * line_skip + line_height;
    }
    [[nodiscard]] bool fits(int box_w, int box_h) const {
        return height() <= box_h && std::all_of(lines.begin(), lines.end(), [box_w](const auto& l) {
                   return !l || l->w <= box_w;
               });
    }
};

int width_of(TTF_Font* font, std::string_view text) {
    int w = 0;
    int h = 0;
    return !text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) == 0 ? w : 0;
}

// `text` broken at spaces into lines no wider than `box_w`, filled greedily, up to one line more
// than `max_lines` (then it does not fit); empty when a word alone is wider. Each word is
// measured once, so the work grows with the text's length (SDL_ttf's own wrapping measures all
// the rest of the text again for each line, which a long text pays for with the square of its
// length).
std::vector<std::string_view> break_lines(TTF_Font* font, std::string_view text, int box_w,
                                          std::size_t max_lines) {
    const int space = width_of(font, " ");
    std::vector<std::string_view> lines;
    std::size_t line_start = 0;
    int line_w = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const int w = width_of(font, text.substr(at, end - at));
        if (w > box_w) {
            return {};
        }
        if (at > line_start && line_w + space + w > box_w) {
            lines.push_back(text.substr(line_start, at - 1 - line_start));
            if (lines.size() > max_lines) {
                return lines;
            }
            line_start = at;
            line_w = w;
        } else {
            line_w += (at > line_start ? space : 0) + w;
        }
        if (end == text.size()) {
            break;
        }
        at = end + 1;
    }
    lines.push_back(text.substr(line_start));
    return lines;
}

Layout render_lines(TTF_Font* font, const std::vector<std::string_view>& lines, SDL_Color color) {
    Layout layout{{}, TTF_FontLineSkip(font), TTF_FontHeight(font)};
    for (const std::string_view line : lines) {
        layout.lines.emplace_back(
            line.empty() ? nullptr
                         : TTF_RenderUTF8_Blended(font, std::string(line).c_str(), color));
        if (layout.lines.back()) {
            layout.line_height = layout.lines.back()->h;
        }
    }
    return layout;
}

Layout render_one_line(TTF_Font* font, const std::string& text, SDL_Color color) {
    Layout one = render_lines(font, {text}, color);
    return one.lines.front() ? std::move(one) : Layout{};
}

// Lays `text` out as large as fits the box: on one line, or broken at spaces when that lets it
// be larger. At the smallest size it is drawn anyway, as many lines as the box holds or else on
// one line, and clipped to the box. Empty when nothing can be rendered.
Layout render_label(SdlFonts& fonts, const std::string& words, std::string_view language,
                    SDL_Color color, int box_w, int box_h) {
    const bool can_wrap = words.find(' ') != std::string::npos;
    int size = std::clamp(box_h / 3, kMinLabelPixels, kMaxLabelPixels);
    while (true) {
        const auto [font, text] = fonts.for_text({}, size, words, language);
        if (!font) {
            return {};
        }
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
            return {};
        }
        const bool smallest = size == kMinLabelPixels;
        if (w <= box_w && h <= box_h) {
            return render_one_line(font, text, color);
        }
        if (can_wrap) {
            const int skip = std::max(1, TTF_FontLineSkip(font));
            const auto room =
                static_cast<std::size_t>(std::max(0, box_h - TTF_FontHeight(font)) / skip + 1);
            auto lines = break_lines(font, text, box_w, room);
            if (!lines.empty() && (lines.size() <= room || smallest)) {
                lines.resize(std::min(lines.size(), room));
                Layout wrapped = render_lines(font, lines, color);
                if (wrapped.fits(box_w, box_h) || smallest) {
                    return wrapped;
                }
            }
        }
        if (smallest) {
            return render_one_line(font, text, color);
        }
        size = std::max(kMinLabelPixels, std::min(size - 1, size * 9 / 10));
    }
}

}  // namespace

void draw_text_in_box(SDL_Surface& surface, const std::string& text, const SDL_Rect& box,
                      SDL_Color color, SdlFonts& fonts, std::string_view language) {
    const Layout label =
        render_label(fonts, text, language, color, std::max(1, box.w), std::max(1, box.h));
    if (label.lines.empty()) {
        return;
    }
    SDL_Rect clip;
    SDL_GetClipRect(&surface, &clip);
    SDL_SetClipRect(&surface, &box);
    int top = box.y + (box.h - label.height()) / 2;
    for (const SurfacePtr& line : label.lines) {
        if (line) {
            SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
            SDL_Rect at{box.x + (box.w - line->w) / 2, top, line->w, line->h};
            SDL_BlitSurface(line.get(), nullptr, &surface, &at);
        }
        top += label.line_skip;
    }
    SDL_SetClipRect(&surface, &clip);
}

void draw_placeholder_label(SDL_Surface& surface, const ImageLook& look, std::string_view name,
                            SdlFonts& fonts) {
    const std::string text(look.label.empty() ? name : std::string_view(look.label));
    if (look.shape == Shape::none || text.empty()) {
        return;
    }
    // Brightness is weighted by how strongly each channel is seen. Full green comes to about 150
    // and gets dark text, full red to about 76 and gets white.
    const double luminance = 0.299 * look.fill.r + 0.587 * look.fill.g + 0.114 * look.fill.b;
    const SDL_Color color =
        luminance > 140 ? SDL_Color{40, 40, 40, 255} : SDL_Color{255, 255, 255, 255};
    // On a 200 by 100 surface the box is 170 by 80 and starts at (15, 10), which keeps the text
    // off the rim.
    const int box_w = std::max(1, surface.w * 85 / 100);
    const int box_h = std::max(1, surface.h * 80 / 100);
    draw_text_in_box(surface, text,
                     {(surface.w - box_w) / 2, (surface.h - box_h) / 2, box_w, box_h}, color, fonts,
                     look.label_language);
}

SurfacePtr draw_placeholder(const ImageLook& look, std::string_view name, int width, int height,
                            SdlFonts* fonts) {
    SurfacePtr surface = make_surface(std::max(1, width), std::max(1, height));
    if (!surface) {
        return nullptr;
    }
    fill_shape(*surface, look);
    if (fonts) {
        draw_placeholder_label(*surface, look, name, *fonts);
    }
    return surface;
}

SurfacePtr draw_checker(int width, int height) {
    SurfacePtr surface = make_surface(std::max(1, width), std::max(1, height));
    if (!surface) {
        return nullptr;
    }
    // The shorter side holds about eight cells, but a cell is at least 4 pixels: 64 pixels give
    // cells of 8, and 16 give cells of 4.
    const int cell = std::max(4, std::min(surface->w, surface->h) / 8);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const bool odd = ((x / cell) + (y / cell)) % 2 != 0;
            row[x] = odd ? argb(255, 0, 255, 255) : argb(250, 250, 250, 255);
        }
    }
    return surface;
}

}  // namespace engine::sdl
