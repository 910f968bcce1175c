/*
 * Turns SVG templates into finished pictures by filling in marks, keeping or dropping sections,
 * and including other templates as parts. A picture starts from built-in values followed by those
 * of its art clause, and lookups run from the back, so what is added later overrides. Expansion
 * recurses between a text and its parts, appending to one output string and sharing one work
 * count, which together with the depth limit bounds what a template can cost. Template files are
 * loaded once and cached, failures included. After expansion the root element is searched for a
 * text box, whose label is handed back separately from the SVG. Errors travel up as text, each
 * level putting its part or template name in front.
 */
#include "engine/formats/art.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/formats/catalogue.h"

namespace engine {

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// What one drawing's filling-in has cost so far, held against kMaxArtParts and kMaxArtSteps.
struct Work {
    std::size_t parts = 0;
    std::size_t steps = 0;

    // False with `error` set once the steps are past their limit.
    bool within(std::string& error) const {
        if (steps <= kMaxArtSteps) {
            return true;
        }
        error = "the drawing takes more than " + std::to_string(kMaxArtSteps) + " steps";
        return false;
    }
};

// The pointer goes into `values` and is good only until that vector changes. With n=0 followed by
// n=3, the search from the back finds 3. Entries passed over count as steps, so many lookups in a
// long list use up the limit.
const std::string* value_of(const Values& values, std::string_view key, Work& work) {
    // Later values win, so that an entry's own values override the built-in ones.
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        ++work.steps;
        if (it->first == key) {
            return &it->second;
        }
    }
    return nullptr;
}

// Accepts exactly "#rrggbb". For "#1a2b3c" the value is 0x1a2b3c; shifted by 16 it gives 1a, and
// shifted by 8 it gives 1a2b, which the cast cuts down to 2b. The check of `end` rejects text such
// as "#12345g", where parsing stops early.
std::optional<Color4B> read_colour(std::string_view text) {
    if (text.size() != 7 || text.front() != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    if (ec != std::errc{} || end != text.data() + 7) {
        return std::nullopt;
    }
    return Color4B{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value), 255};
}

std::string hex(Color4B c) {
    // Exactly '#', six digits and the closing NUL; alpha is dropped.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// `share` must lie between 0 and 1 for the result to fit a byte. Adding 0.5 rounds to nearest: 200
// mixed with 0 at 0.4 is 200 - 80 + 0.5, cut to 120. The difference is computed as int, so it may
// be negative.
Color4B mix(Color4B c, Color4B with, double share) {
    auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a + (b - a) * share + 0.5);
    };
    return Color4B{channel(c.r, with.r), channel(c.g, with.g), channel(c.b, with.b), 255};
}

// A key that is missing, empty or exactly "0" is off; anything else is on, even "00" or "false".
bool is_on(const std::string* value) {
    return value && !value->empty() && *value != "0";
}

std::string xml_escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One mark's value: {{key}} or {{key:dark}} / {{key:light}}.
bool mark_value(std::string_view mark, const Values& values, std::string& out, std::string& error,
                Work& work) {
    const std::size_t colon = mark.find(':');
    const std::string_view key = mark.substr(0, colon);
    const std::string* value = value_of(values, key, work);
    if (!value) {
        error = "unknown key '" + std::string(key) + "'";
        return false;
    }
    if (colon == std::string_view::npos) {
        out += *value;
        return true;
    }
    const std::string_view how = mark.substr(colon + 1);
    const auto colour = read_colour(*value);
    if (!colour || (how != "dark" && how != "light")) {
        error = "cannot make '" + std::string(mark) + "' of '" + *value + "'";
        return false;
    }
    out += hex(how == "dark" ? mix(*colour, {0, 0, 0, 255}, 0.4)
                             : mix(*colour, {255, 255, 255, 255}, 0.5));
    return true;
}

// Attribute `name`'s value on the root <svg> element, if it has one.
std::optional<std::string_view> root_attribute(std::string_view svg, std::string_view name) {
    const std::size_t root = svg.find("<svg");
    const std::size_t end = svg.find('>', root);
    if (root == std::string_view::npos || end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = svg.substr(root, end - root);
    const std::string wanted = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(wanted);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t start = at + wanted.size();
    const std::size_t close = tag.find('"', start);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return tag.substr(start, close - start);
}

// False has two meanings: with `error` untouched there is no box, with `error` set the box is
// malformed. The caller tells them apart by an empty string, so it must pass one in. `text` gets
// its numbers only after all four have parsed.
bool read_text_box(std::string_view svg, ArtText& text, std::string& error) {
    const auto box = root_attribute(svg, "data-text-box");
    if (!box) {
        return false;
    }
    float parts[4] = {};
    const char* at = box->data();
    const char* end = box->data() + box->size();
    for (float& part : parts) {
        // from_chars does not skip spaces itself. With fewer than four numbers it is called on an
        // empty range, which fails and gives the error below.
        while (at < end && *at == ' ') {
            ++at;
        }
        const auto [next, ec] = std::from_chars(at, end, part);
        if (ec != std::errc{}) {
            error = "data-text-box needs four numbers";
            return false;
        }
        at = next;
    }
    text.x = parts[0];
    text.y = parts[1];
    text.width = parts[2];
    text.height = parts[3];
    if (const auto colour = root_attribute(svg, "data-text-colour")) {
        // An unreadable colour is no error; the text keeps the colour it had.
        if (const auto c = read_colour(*colour)) {
            text.colour = *c;
        }
    }
    return true;
}

}  // namespace

namespace {

// A part mark's inside after '>': the file and its KEY=VALUE words, which the part sees over
// the values of the template that includes it; a VALUE "@key" (or "@key:dark", "@key:light")
// is what the mark {{key}} would give.
bool read_part_mark(std::string_view inside, std::string& file, Values& values, std::string& error,
                    Work& work) {
    std::size_t at = 0;
    bool first = true;
    while (at < inside.size()) {
        if (!work.within(error)) {
            return false;
        }
        if (inside[at] == ' ') {
            ++at;
            continue;
        }
        // find() gives npos for the last word, which min() turns into the end of the text.
        const std::size_t end = std::min(inside.find(' ', at), inside.size());
        const std::string_view word = inside.substr(at, end - at);
        at = end;
        if (first) {
            file = std::string(word);
            first = false;
            continue;
        }
        const std::size_t eq = word.find('=');
        // The key must not be empty, but the value may be: "n=" sets n to nothing, which switches
        // its section off.
        if (eq == std::string_view::npos || eq == 0) {
            error = "part '" + file + "': expected KEY=VALUE, got '" + std::string(word) + "'";
            return false;
        }
        const std::string_view value = word.substr(eq + 1);
        std::string filled;
        if (!value.starts_with('@')) {
            filled = std::string(value);
        } else if (!mark_value(value.substr(1), values, filled, error, work)) {
            error = "part '" + file + "': " + error;
            return false;
        }
        values.emplace_back(std::string(word.substr(0, eq)), std::move(filled));
    }
    if (file.empty()) {
        error = "a part mark '{{>}}' names no file";
        return false;
    }
    return true;
}

// Declared ahead because expand() and expand_part() call each other.
bool expand(std::string_view text, const Values& values, std::string& out, std::string& error,
            const ArtPartReader& parts, int depth, Work& work);

bool expand_part(std::string_view inside, const Values& values, std::string& out,
                 std::string& error, const ArtPartReader& parts, int depth, Work& work) {
    std::string file;
    // The part works on its own copy, so values set in its mark do not leak into the text after
    // it. Copying is charged as steps, one for each value.
    Values with = values;
    work.steps += values.size();
    if (!read_part_mark(inside, file, with, error, work)) {
        return false;
    }
    // The top text has depth 0. A template that includes itself, directly or through others, ends
    // here.
    if (depth >= kMaxArtPartDepth) {
        error = "part '" + file + "' is included more than " + std::to_string(kMaxArtPartDepth) +
                " deep";
        return false;
    }
    if (out.size() > kMaxArtPictureBytes) {
        error = "the drawing grows larger than 4 MiB at part '" + file + "'";
        return false;
    }
    // Depth alone does not bound the work: if every template includes two parts, level d already
    // holds 2^d of them. This count runs over the whole drawing.
    if (++work.parts > kMaxArtParts) {
        error = "the drawing fills in more than " + std::to_string(kMaxArtParts) +
                " parts at part '" + file + "'";
        return false;
    }
    if (!parts) {
        error = "part '" + file + "' cannot be read here";
        return false;
    }
    // This text is read while nested parts load further files, so the reader must return a pointer
    // that stays valid through later calls.
    const std::string* part = parts(file, error);
    if (!part) {
        return false;
    }
    if (!expand(*part, with, out, error, parts, depth + 1, work)) {
        error = "part '" + file + "': " + error;
        return false;
    }
    return true;
}

// Appends to `out` as it goes, so after a failure `out` holds a partial result. With n=0,
// "a{{#n}}b{{/n}}c" becomes "ac", and with "^" in place of "#" it becomes "abc".
bool expand(std::string_view text, const Values& values, std::string& out, std::string& error,
            const ArtPartReader& parts, int depth, Work& work) {
    // Text left out by a section is read all the same, so every text counts whole.
    work.steps += text.size();
    // Open sections as (key, kept); text is written only while every open section is kept,
    // that is while none of them is left out (counted, so that deep nesting stays cheap).
    std::vector<std::pair<std::string, bool>> open;
    std::size_t left_out = 0;
    auto writing = [&left_out] { return left_out == 0; };
    std::size_t at = 0;
    while (at < text.size()) {
        if (!work.within(error)) {
            return false;
        }
        const std::size_t mark = text.find("{{", at);
        if (writing()) {
            out += text.substr(at, mark == std::string_view::npos ? text.npos : mark - at);
        }
        if (mark == std::string_view::npos) {
            break;
        }
        const std::size_t close = text.find("}}", mark + 2);
        if (close == std::string_view::npos) {
            error = "a mark '{{' is not closed";
            return false;
        }
        const std::string_view inside = text.substr(mark + 2, close - mark - 2);
        at = close + 2;
        // Has to come before front(), which is undefined on an empty view.
        if (inside.empty()) {
            error = "an empty mark '{{}}'";
            return false;
        }
        const char kind = inside.front();
        if (kind == '#' || kind == '^') {
            // An unknown key counts as off here and is no error, unlike in a plain mark. Section
            // marks are handled even inside left-out text, so that the closing marks still pair
            // up.
            const bool on = is_on(value_of(values, inside.substr(1), work));
            open.emplace_back(std::string(inside.substr(1)), kind == '#' ? on : !on);
            left_out += open.back().second ? 0 : 1;
        } else if (kind == '/') {
            // Sections close innermost first: "{{#a}}{{#b}}{{/a}}" fails, because b is the one
            // still open last.
            if (open.empty() || open.back().first != inside.substr(1)) {
                error = "'{{" + std::string(inside) + "}}' closes no open section";
                return false;
            }
            left_out -= open.back().second ? 0 : 1;
            open.pop_back();
        } else if (!writing()) {
            continue;
        } else if (kind == '>') {
            if (!expand_part(inside.substr(1), values, out, error, parts, depth, work)) {
                return false;
            }
        } else if (!mark_value(inside, values, out, error, work)) {
            return false;
        }
    }
    if (!open.empty()) {
        error = "section '" + open.back().first + "' is not closed";
        return false;
    }
    return true;
}

}  // namespace

bool expand_art_template(std::string_view text, const Values& values, std::string& out,
                         std::string& error, const ArtPartReader& parts) {
    Work work;
    return expand(text, values, out, error, parts, 0, work);
}

// The returned reference has to survive later insertions into templates_, since picture() holds
// one while parts load more files.
const ArtTemplates::Loaded& ArtTemplates::load(const std::string& file) {
    if (auto it = templates_.find(file); it != templates_.end()) {
        return it->second;
    }
    Loaded loaded;
    const std::string name = "art/" + file;
    // The joined name is checked as a whole, so a file with a ".." part ends in the same "no
    // template" error as a missing one.
    if (const auto path = roots_.find(name)) {
        loaded.text = read_file(*path, kMaxTemplateBytes);
        if (!loaded.text) {
            loaded.error = "template '" + name + "' cannot be read";
        } else if (loaded.text->size() > kMaxTemplateBytes) {
            loaded.text.reset();
            loaded.error = "template '" + name + "' is larger than 256 KiB";
        }
    } else {
        loaded.error = "no template '" + name + "'";
    }
    return templates_.emplace(file, std::move(loaded)).first->second;
}

std::optional<ArtPicture> ArtTemplates::picture(const ImageLook& look, int width, int height,
                                                std::string& error) {
    if (!look.art) {
        error = "no art clause";
        return std::nullopt;
    }
    const Loaded& loaded = load(look.art->file);
    if (!loaded.text) {
        error = loaded.error;
        return std::nullopt;
    }
    // The label is escaped because it becomes part of the SVG source. "n" gets a default, so a
    // mark for it does not fail as unknown when the art clause sets none.
    Values values{{"width", std::to_string(width)},
                  {"height", std::to_string(height)},
                  {"fill", hex(look.fill)},
                  {"label", xml_escaped(look.label)},
                  {"n", "0"},
                  {"in_use", look.in_use ? "1" : "0"}};
    values.insert(values.end(), look.art->values.begin(), look.art->values.end());
    const ArtPartReader parts = [this](const std::string& file,
                                       std::string& part_error) -> const std::string* {
        const Loaded& part = load(file);
        if (!part.text) {
            part_error = part.error;
            return nullptr;
        }
        return &*part.text;
    };
    ArtPicture picture;
    if (!expand_art_template(*loaded.text, values, picture.svg, error, parts)) {
        error = "template 'art/" + look.art->file + "': " + error;
        return std::nullopt;
    }
    // Checked after expansion, since the element may come from a part.
    if (picture.svg.find("<svg") == std::string::npos) {
        error = "template 'art/" + look.art->file + "' has no <svg> element";
        return std::nullopt;
    }
    ArtText text;
    std::string box_error;
    if (read_text_box(picture.svg, text, box_error)) {
        // The plain label, not the escaped one: this text is passed on beside the SVG, not inside
        // it.
        text.text = look.label;
        text.language = look.label_language;
        // There is no break, so the last "lang" wins, in line with value_of().
        for (const auto& [key, value] : look.art->values) {
            if (key == "lang") {
                text.language = value;
            }
        }
        picture.text = std::move(text);
    } else if (!box_error.empty()) {
        error = "template 'art/" + look.art->file + "': " + box_error;
        return std::nullopt;
    }
    return picture;
}

}  // namespace engine
