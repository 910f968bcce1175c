// Textures as the core knows them: a name, a size and where the picture comes from.
//
// Lookup order for an image name: a real file under the asset roots (its size read from the PNG
// header), else the catalogue's placeholder entry, else a small default picture with one warning
// per name. A file that exists but is not a readable PNG falls back the same way with a warning.
// Backends turn a Texture into pixels (the file, or a drawing of the placeholder).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/formats/art.h"
#include "engine/formats/catalogue.h"
#include "engine/formats/words.h"
#include "engine/geometry.h"

namespace engine {

enum class TextureSource { file, placeholder, fallback };

struct Texture {
    std::string name;
    Size size;
    TextureSource source = TextureSource::fallback;
    std::optional<std::filesystem::path> file;  // set when source == file
    ImageLook look;                             // used when source != file
    bool photo = false;                         // a photo of the album, outside the roots
};

inline constexpr Size kFallbackTextureSize{64, 64};

// Width and height from a PNG file's header; nullopt (and `error` set) when it is not a PNG.
[[nodiscard]] std::optional<Size> read_png_size(const std::filesystem::path& file,
                                                std::string& error);

class TextureCache {
  public:
    // Without `words`, a label @KEY shows the key.
    TextureCache(const AssetRoots& roots, const AssetCatalogue& catalogue, Words* words = nullptr)
        : roots_(roots), catalogue_(catalogue), words_(words), art_(roots) {}

    // Never null; the reference stays valid as long as the cache. A label @KEY is looked up
    // again at each call, so a picture asked for after a change of language has its new words.
    const Texture& get(std::string_view name);
    // A photo of the album by its file name, read from `file` (outside the asset roots). A
    // file that is not a readable PNG gives the default picture, with a warning.
    const Texture& get_photo(const std::string& name, const std::filesystem::path& file);
    // Lets a backend mark a file it could not decode: later lookups give the placeholder.
    void mark_unreadable(std::string_view name);
    [[nodiscard]] std::size_t size() const { return textures_.size(); }
    // Every texture asked for so far, in no particular order.
    template <typename F>
    void for_each(F&& visit) const {
        for (const auto& [name, texture] : textures_) {
            visit(*texture);
        }
    }
    // The SVG templates of drawn art, read from "art/" under the same roots.
    [[nodiscard]] ArtTemplates& art() { return art_; }

  private:
    // The placeholder, or the default picture with its one warning.
    void fill_without_file(Texture& texture) const;
    // The label of a look whose catalogue label is @KEY: the key's text in the game's language.
    void relabel(ImageLook& look) const;

    const AssetRoots& roots_;
    const AssetCatalogue& catalogue_;
    Words* words_;
    ArtTemplates art_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
};

}  // namespace engine
