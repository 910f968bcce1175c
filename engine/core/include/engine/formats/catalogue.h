// The placeholder catalogue: size and look of every image the game names, in text files that
// an art team can edit (assets/catalogue/*.txt, read in file-name order).
//
// Format, one entry a line, read as text_lines.h says (a byte-order mark, CRLF line ends and
// blanks around a line are fine); blank lines and lines starting with '#' are ignored:
//
//     NAME  WIDTHxHEIGHT  SHAPE  #RRGGBB[AA]  [LABEL]  [art TEMPLATE KEY=VALUE...]
//     "Level-1.png"           300x260  rounded  #7fc8f8  "Spa"
//     "Lence %d_Penal.png" 1..10  90x90  ellipse  #4a90d9
//     "Bird-%d.png" 1..5  80x50  ellipse  #4a4a6a  "Bird"  art bird.svg wing=up|mid|down|mid|up
//
// NAME and LABEL are quoted when they hold spaces. A NAME with "%d" must be followed by a range
// FIRST..LAST and stands for every number in it (decimal, no leading zeros). SHAPE is one of
// rect, rounded, ellipse, none (invisible, still hit-tested). LABEL defaults to the file name;
// a LABEL @KEY is the text of KEY in the word tables, in the game's language (see words.h).
// The word art starts a clause that draws the image from an SVG template (see art.h) instead
// of the plain shape: a VALUE may list variants a|b|c, of which the k-th number of the range
// takes the k-th (wrapping round), and "%d" in a VALUE stands for the number itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/formats/art.h"
#include "engine/geometry.h"

namespace engine {

enum class Shape { rect, rounded, ellipse, none };

struct ImageLook {
    // A constructor rather than an aggregate, so that looks written {shape, fill, label} leave
    // the art out without a warning.
    ImageLook(Shape s = Shape::rect, Color4B f = {200, 200, 200, 255}, std::string l = {})
        : shape(s), fill(f), label(std::move(l)) {}

    Shape shape;
    Color4B fill;
    std::string label;
    std::string words_key;        // set from a label @KEY; the texture's label is its text
    std::string label_language;   // the language of a label taken from the word tables
    std::optional<ImageArt> art;  // drawn from a template when set
    // Its art's `lang=` is the language the game speaks now (the language popup marks it).
    bool in_use = false;
};

// What of a look follows the game's language, so that a picture made before a change of
// language is known to be stale: its label from the word tables and whether it is in use.
[[nodiscard]] inline std::string language_state(const ImageLook& look) {
    return look.in_use ? look.label + "\n(in use)" : look.label;
}

struct CatalogueEntry {
    Size size;
    ImageLook look;
};

class AssetCatalogue {
  public:
    // Adds the entries of every good line of `text`. Each bad line is left out and adds a
    // message "<source>:<line>: <what is wrong>" to `errors` (the first few of them, then one
    // counting the rest, as BadLines does); returns whether every line was good.
    bool parse(std::string_view text, std::string_view source, std::vector<std::string>& errors);
    // The same with only the first message, in `error`.
    bool parse(std::string_view text, std::string_view source, std::string& error);

    [[nodiscard]] const CatalogueEntry* find(std::string_view name) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::unordered_map<std::string, CatalogueEntry>& entries() const {
        return entries_;
    }
    void add(std::string name, CatalogueEntry entry);

    // Largest range a pattern line may expand to.
    static constexpr long kMaxPatternRange = 1000;
    // Most entries a catalogue holds, so that a hostile file cannot exhaust memory.
    static constexpr std::size_t kMaxEntries = 20000;

  private:
    std::unordered_map<std::string, CatalogueEntry> entries_;
};

// Parses every "*.txt" file of `dir` in file-name order into `out`. Each bad line adds its
// message ("<file>:<line>: ...") to `errors`; the good lines of all files are kept.
void load_catalogue_dir(const std::filesystem::path& dir, AssetCatalogue& out,
                        std::vector<std::string>& errors);

}  // namespace engine
