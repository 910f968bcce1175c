#include "engine/sdl/picture_cache.h"

#include <SDL_image.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets.h"
#include "kept_files.h"

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

// Raised whenever the layout of the file or the way pictures are made changes. 1 kept the rows
// as they are; 2 deflates them.
constexpr std::uint32_t kFormatVersion = 2;
constexpr std::array<char, 8> kMagic{'Q', 'P', 'I', 'C', 'T', 'U', 'R', 'E'};
// Fast to write on the picture workers; the flat colours of the art deflate well even so.
constexpr int kLevel = Z_BEST_SPEED;

struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t version = kFormatVersion;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t packed = 0;  // bytes of the zlib stream that follows
};

// The rows of `picture` deflated into one zlib stream; empty when zlib fails.
std::vector<Bytef> deflated(const SDL_Surface& picture) {
    const auto row = static_cast<uInt>(picture.w) * 4;
    z_stream z{};
    if (deflateInit(&z, kLevel) != Z_OK) {
        return {};
    }
    std::vector<Bytef> out(deflateBound(&z, static_cast<uLong>(row) * picture.h));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    for (int y = 0; y < picture.h && status == Z_OK; ++y) {
        const auto* at = static_cast<const Bytef*>(picture.pixels) + y * picture.pitch;
        z.next_in = const_cast<Bytef*>(at);  // zlib's input is not const, but only read
        z.avail_in = row;
        status = deflate(&z, y + 1 == picture.h ? Z_FINISH : Z_NO_FLUSH);
    }
    out.resize(status == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

// Inflates `packed` into the rows of `picture`: true when it fills them exactly and ends there.
bool inflated(std::vector<Bytef>& packed, SDL_Surface& picture) {
    const auto row = static_cast<uInt>(picture.w) * 4;
    z_stream z{};
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    if (inflateInit(&z) != Z_OK) {
        return false;
    }
    int status = Z_OK;
    int y = 0;
    for (; y < picture.h && status == Z_OK; ++y) {
        z.next_out = static_cast<Bytef*>(picture.pixels) + y * picture.pitch;
        z.avail_out = row;
        status = inflate(&z, Z_NO_FLUSH);
        if (z.avail_out != 0) {
            status = Z_DATA_ERROR;  // the stream ended or broke off short of the rows
        }
    }
    if (status == Z_OK && y == picture.h) {
        // The rows are full: the stream must end here, with not one byte more.
        Bytef spare = 0;
        z.next_out = &spare;
        z.avail_out = 1;
        status = inflate(&z, Z_FINISH);
        if (z.avail_out != 1) {
            status = Z_DATA_ERROR;
        }
    }
    const bool whole = status == Z_STREAM_END && y == picture.h && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

}  // namespace

fs::path PictureCache::file_of(std::string_view svg, int width, int height) const {
    const SDL_version* image = IMG_Linked_Version();
    const std::string stamp = std::to_string(kFormatVersion) + ' ' + std::to_string(SDL_BYTEORDER) +
                              ' ' + std::to_string(image->major) + '.' +
                              std::to_string(image->minor) + '.' + std::to_string(image->patch) +
                              ' ' + std::to_string(width) + 'x' + std::to_string(height) + '\n';
    return dir_ / (kept_file_name(stamp, svg) + ".qpic");
}

SurfacePtr PictureCache::load(std::string_view svg, int width, int height) const {
    const fs::path path = file_of(svg, width, height);
    std::error_code code;
    const std::uintmax_t size = fs::file_size(path, code);
    if (code) {
        return nullptr;
    }
    const OpenFile file = open_file(path, "rb");
    if (!file) {
        return nullptr;
    }
    Header header;
    if (std::fread(&header, sizeof header, 1, file.get()) != 1 || header.magic != kMagic ||
        header.version != kFormatVersion || header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height) ||
        size != sizeof header + std::uintmax_t{header.packed}) {
        return nullptr;
    }
    std::vector<Bytef> packed(header.packed);
    if (std::fread(packed.data(), 1, packed.size(), file.get()) != packed.size()) {
        return nullptr;
    }
    SurfacePtr picture(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture || !inflated(packed, *picture)) {
        return nullptr;
    }
    return picture;
}

bool PictureCache::store(std::string_view svg, const SDL_Surface& picture) const {
    if (picture.format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    const std::vector<Bytef> packed = deflated(picture);
    if (packed.empty()) {
        return false;
    }
    return write_kept_file(file_of(svg, picture.w, picture.h), [&](std::FILE* file) {
        Header header;
        header.width = static_cast<std::uint32_t>(picture.w);
        header.height = static_cast<std::uint32_t>(picture.h);
        header.packed = static_cast<std::uint32_t>(packed.size());
        return std::fwrite(&header, sizeof header, 1, file) == 1 &&
               std::fwrite(packed.data(), 1, packed.size(), file) == packed.size();
    });
}

std::optional<fs::path> PictureCache::default_dir() {
    return kept_files_folder("pictures");
}

}  // namespace engine::sdl
