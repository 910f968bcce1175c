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
//     {{>file k=v ...}}   the part "art/file", filled in with the same values and these k=v
//                         (v "@key" is what {{key}} gives, "@key:dark" its shade, so that a
//                         part can draw in the colours of the template that places it)
//
// Parts let figures that are drawn at many sizes share one drawing of each of their pieces:
// the including template places a part with a transform round the mark. Values in a part mark
// hold no spaces (write path data with commas).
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

#include <functional>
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

// The text of the part `file` (under "art/") that a {{>file}} mark includes; null with `error`
// set when there is none.
using ArtPartReader =
    std::function<const std::string*(const std::string& file, std::string& error)>;

// How deep parts may include parts, so that a part that includes itself fails, and the
// largest filled-in drawing, so that parts included over and over cannot exhaust memory.
inline constexpr int kMaxArtPartDepth = 8;
inline constexpr std::size_t kMaxArtPictureBytes = 4 * 1024 * 1024;
// The most work one drawing's filling-in may take: parts filled in, and steps, a step being a
// byte of template or part text read (text that a section leaves out too) or a value looked
// at or copied. Parts that include each other over and over can stay small and empty, never
// reaching the size above, and still take for ever; past these the drawing fails instead.
// Both are hundreds of times what the largest drawing of ours takes.
inline constexpr std::size_t kMaxArtParts = 10000;
inline constexpr std::size_t kMaxArtSteps = 16 * 1024 * 1024;

// Fills a template's marks from `values`, and its part marks from `parts`; false with `error`
// set on an unknown key, an unclosed section, a value that a colour mark cannot read, a part
// that cannot be read or filled in, or a drawing past the limits above.
bool expand_art_template(std::string_view text,
                         const std::vector<std::pair<std::string, std::string>>& values,
                         std::string& out, std::string& error, const ArtPartReader& parts = {});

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
