/*
 * Provides an offscreen drawing target: an ARGB surface in memory with SDL's software renderer
 * drawing into it. create builds both, or returns null with the reason in `error`. Afterwards
 * pixel reads single colours from the surface and save_png writes all of it to a file through
 * write_png. The renderer draws into the surface it was made from, so the surface must live as
 * long as the renderer does.
 */
#include "engine/sdl/software_target.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/engine.h"

namespace engine::sdl {

namespace {

// Writes the ARGB8888 `surface` as an RGBA PNG with the fastest compression: a shot is written
// every time a replay asks for one, and the pixels are the same at any level. Kept free of
// objects with destructors, since libpng reports errors with longjmp.
bool write_png(std::FILE* file, const SDL_Surface& surface, std::vector<png_bytep>& rows) {
    // `rows` comes from the caller and needs one pointer for each surface row. Its vector is built
    // and destroyed outside this function, so a jump out of libpng skips no destructor.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 when first called. A libpng error in any later call jumps back here with a
    // nonzero value, and the structures are freed on this one path.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    // Naming a single filter spares libpng from comparing several for each row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.w),
                 static_cast<png_uint_32>(surface.h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // ARGB8888 is B, G, R, A in memory on a little-endian machine and A, R, G, B on a big one.
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

SoftwareTarget::SoftwareTarget(SurfacePtr surface, RendererPtr renderer)
    : surface_(std::move(surface)), renderer_(std::move(renderer)) {}

std::unique_ptr<SoftwareTarget> SoftwareTarget::create(std::string& error) {
    return create(static_cast<int>(kDesignSize.width), static_cast<int>(kDesignSize.height), error);
}

std::unique_ptr<SoftwareTarget> SoftwareTarget::create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a software target needs a positive size";
        return nullptr;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("could not make the offscreen picture: ") + SDL_GetError();
        return nullptr;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = std::string("could not make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Moving the owning pointers leaves the surface at its address, so the renderer's link to it
    // still holds.
    return std::unique_ptr<SoftwareTarget>(
        new SoftwareTarget(std::move(surface), std::move(renderer)));
}

Color4B SoftwareTarget::pixel(int x, int y) const {
    // Positions off the surface read as transparent black instead of touching memory outside it.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return {0, 0, 0, 0};
    }
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    Color4B c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SoftwareTarget::save_png(const std::filesystem::path& path, std::string& error) const {
    // The rows point straight into the surface, so no pixels are copied, and any padding at a
    // row's end is never reached.
    std::vector<png_bytep> rows(static_cast<std::size_t>(surface_->h));
    for (int y = 0; y < surface_->h; ++y) {
        rows[static_cast<std::size_t>(y)] =
            static_cast<png_bytep>(surface_->pixels) + y * surface_->pitch;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "could not write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = write_png(file, *surface_, rows);
    // fclose stands first so that the file is closed even when writing failed. Its result counts
    // too, since buffered data may only fail to reach the disk at that moment.
    if (std::fclose(file) != 0 || !written) {
        error = "could not write " + path.string();
        std::error_code code;
        // No partial picture is meant to stay behind. The overload with an error code does not
        // throw for a failed removal, and the earlier error is what the caller gets.
        std::filesystem::remove(path, code);
        return false;
    }
    return true;
}

}  // namespace engine::sdl
