/*
 * Works out the size and look of named images without decoding any pixels: only the first 33 bytes
 * of a PNG are read. Textures are kept by name in textures_, each in its own heap allocation, so
 * references handed out earlier survive growth of the map. A name without a usable file takes its
 * size and look from the catalogue, or a fixed fallback when that has no entry. Later changes are
 * written into the same object, so holders of a reference see them.
 */
#include "engine/texture.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Inclusive limit for either side: 16384 is accepted, 16385 is refused.
constexpr std::uint32_t kMaxPngSide = 16384;

// Reads the most significant byte first on any machine, so 00 00 01 02 gives 258. Each byte is
// widened before its shift, because a plain int could overflow into its sign bit. Four bytes must
// be readable at p.
std::uint32_t read_be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Bit-by-bit CRC-32 as PNG defines it: the register starts as all ones and is inverted at the end.
std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

}  // namespace

// On failure, error receives a phrase without a subject, which callers put after the file's name
// in their warning. On success it is left as it was.
std::optional<Size> read_png_size(const std::filesystem::path& file, std::string& error) {
    // Signature, then the IHDR chunk: length 13, type, width, height, five bytes, CRC.
    std::array<unsigned char, 33> header{};
    const OpenFile in = open_file(file, "rb");
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    const std::size_t got = std::fread(header.data(), 1, header.size(), in.get());
    // The count is tested first, so a 5-byte file is no PNG, while 20 bytes with the right
    // signature pass here and are reported as truncated below.
    if (got < kPngSignature.size() ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin())) {
        error = "is not a PNG file";
        return std::nullopt;
    }
    if (got < header.size()) {
        error = "is a truncated PNG file";
        return std::nullopt;
    }
    // Offsets from here: length at 0, type at 4, width at 8, height at 12, CRC at 21 (4 + 4 + 13).
    const unsigned char* chunk = header.data() + 8;
    if (read_be32(chunk) != 13 ||
        std::string_view(reinterpret_cast<const char*>(chunk + 4), 4) != "IHDR") {
        error = "has no PNG header chunk";
        return std::nullopt;
    }
    // The CRC covers the type and the 13 data bytes, 17 in all, but not the length field.
    if (crc32(chunk + 4, 17) != read_be32(chunk + 21)) {
        error = "has a damaged PNG header chunk";
        return std::nullopt;
    }
    const std::uint32_t width = read_be32(chunk + 8);
    const std::uint32_t height = read_be32(chunk + 12);
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide) {
        error = "has an unusable size " + std::to_string(width) + "x" + std::to_string(height);
        return std::nullopt;
    }
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

// Whatever the first look-up finds is kept, placeholders included, so an image file that appears
// later is not picked up here.
const Texture& TextureCache::get(std::string_view name) {
    const std::string key(name);
    if (auto it = textures_.find(key); it != textures_.end()) {
        // The language may have changed since the last look-up, so the label is refreshed on each
        // hit.
        relabel(it->second->look);
        return *it->second;
    }
    auto texture = std::make_unique<Texture>();
    texture->name = key;
    if (auto path = roots_.find(name)) {
        std::string why;
        if (auto size = read_png_size(*path, why)) {
            texture->source = TextureSource::file;
            texture->file = *path;
            texture->size = *size;
        } else {
            warn("image file '%s' %s; drawing a placeholder instead", path->string().c_str(),
                 why.c_str());
        }
    }
    // Reached both when no root has the file and when its header was refused. It relies on a new
    // Texture not starting out as TextureSource::file.
    if (texture->source != TextureSource::file) {
        fill_without_file(*texture);
    }
    return *textures_.emplace(key, std::move(texture)).first->second;
}

// Shares the map with get(). The same name and path return at once without touching the disk, so
// new contents under an unchanged path go unnoticed; a different path is read into the same
// texture.
const Texture& TextureCache::get_photo(const std::string& name, const std::filesystem::path& file) {
    auto& kept = textures_[name];
    if (kept && kept->photo && kept->file == file) {
        return *kept;
    }
    if (!kept) {
        kept = std::make_unique<Texture>();
        kept->name = name;
    }
    // Changed in place: sprites may hold a reference to an earlier look-up of the name.
    Texture& texture = *kept;
    texture.photo = true;
    std::string why;
    if (auto size = read_png_size(file, why)) {
        texture.source = TextureSource::file;
        texture.file = file;
        texture.size = *size;
    } else {
        warn("photo '%s' %s; drawing a placeholder instead", file.string().c_str(), why.c_str());
        // With the path cleared, the shortcut at the top cannot match, so the next call tries the
        // file again.
        texture.file.reset();
        fill_without_file(texture);
    }
    return texture;
}

// An unknown name is entered without a file, so that a later get() finds it and does not try the
// disk. A texture already drawn without a file is left alone.
void TextureCache::mark_unreadable(std::string_view name) {
    const std::string key(name);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        auto texture = std::make_unique<Texture>();
        texture->name = key;
        fill_without_file(*texture);
        textures_.emplace(key, std::move(texture));
        return;
    }
    // Sprites hold references to this texture: change it in place so that they follow.
    Texture& texture = *it->second;
    if (texture.source == TextureSource::file) {
        texture.file.reset();
        fill_without_file(texture);
    }
}

// Needs texture.name to be set, since it is the catalogue key. It leaves texture.file alone, so
// callers clear an old path first.
void TextureCache::fill_without_file(Texture& texture) const {
    if (const CatalogueEntry* entry = catalogue_.find(texture.name)) {
        texture.source = TextureSource::placeholder;
        texture.size = entry->size;
        texture.look = entry->look;
    } else {
        texture.source = TextureSource::fallback;
        texture.size = kFallbackTextureSize;
        texture.look = ImageLook{};
        warn_once("texture:" + texture.name, "no image file or catalogue entry for '%s'",
                  texture.name.c_str());
    }
    // The name is only a default: relabel() comes after it and overrides it when the look has a
    // words key.
    if (texture.look.label.empty()) {
        texture.look.label = texture.name;
    }
    relabel(texture.look);
}

void TextureCache::relabel(ImageLook& look) const {
    if (words_ && look.art) {
        const auto& values = look.art->values;
        const std::string language = words_->language();
        // True when the art lists the current language, such as a pair of "lang" and "en". Without
        // words_ the flag keeps its earlier value.
        look.in_use = std::any_of(values.begin(), values.end(), [&language](const auto& pair) {
            return pair.first == "lang" && pair.second == language;
        });
    }
    if (look.words_key.empty()) {
        return;
    }
    // Without a word table the key itself is shown and counted as English.
    look.label = words_ ? words_->text(look.words_key) : look.words_key;
    look.label_language = words_ ? words_->language() : "en";
}

}  // namespace engine
