// Drawn art: SVG templates under "art/" in the asset roots, filled in per image name.
//
// A catalogue line may end with an art clause (see catalogue.h) that names a template and the
// values of its parameters. The template is SVG text with these marks:
//
//     {{key}}             the value of key
//     {{key:dark}}        a colour value darkened (outlines, shadows)
//     {{key:light}}       a colour value halfway to white (highlights)
//     {{#key}}...{{/key}} kept when key is set and not "0" (a shape detail a variant turns on)
//     {{^key}}...{{/key}} kept when key is unset or "0"
//
// Every template also knows width and height (the image's pixels), fill (the entry's colour as
// #rrggbb), label (the entry's label, XML-escaped) and n (the item number of a %d line, else 0).
// The root element gives its own width="{{width}}" height="{{height}}", so the picture fills
// the entry's size. A drawing with words marks where they go on the root element:
//
//     data-text-box="X Y W H"   fractions of the image, from the top-left corner
//     data-text-colour="#rrggbb"
//
// and the backend writes the label there in the face of its script (SVG rasterisers commonly
// leave <text> out); an art value lang=CODE gives the label's language, which picks the regional
// face of Han characters. The result is plain SVG text, the same for every backend.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/geometry.h"

namespace engine {

struct ImageLook;

// The template of an image and its parameter values, already chosen for that one image.
struct ImageArt {
    std::string file;  // under "art/" in the asset roots
    std::vector<std::pair<std::string, std::string>> values;
};

struct ArtText {
    std::string text;
    float x = 0, y = 0, width = 1, height = 1;  // fractions of the image, top-left origin
    Color4B colour{40, 40, 40, 255};
    std::string language;  // two-letter code, or empty
};

struct ArtPicture {
    std::string svg;
    std::optional<ArtText> text;
};

// Fills a template's marks from `values`; false with `error` set on an unknown key, an
// unclosed section or a value that a colour mark cannot read.
bool expand_art_template(std::string_view text,
                         const std::vector<std::pair<std::string, std::string>>& values,
                         std::string& out, std::string& error);

class ArtTemplates {
  public:
    explicit ArtTemplates(const AssetRoots& roots) : roots_(roots) {}

    // The picture of an image whose look has an art clause, `width` by `height` pixels;
    // nullopt with `error` set when the template is missing, unreadable or broken.
    [[nodiscard]] std::optional<ArtPicture> picture(const ImageLook& look, int width, int height,
                                                    std::string& error);

    // Largest template read, so that a stray file cannot exhaust memory.
    static constexpr std::size_t kMaxTemplateBytes = 256 * 1024;

  private:
    struct Loaded {
        std::optional<std::string> text;
        std::string error;
    };
    const Loaded& load(const std::string& file);

    const AssetRoots& roots_;
    std::unordered_map<std::string, Loaded> templates_;
};

}  // namespace engine
