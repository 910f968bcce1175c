/*
 * Turns catalogue text into CatalogueEntry records held by an AssetCatalogue.
 * AssetCatalogue::parse hands each line that is neither empty nor a comment to parse_line, which
 * has tokenize split it, walks the tokens from left to right with one small parser per field, and
 * stores the result through add. A bad line is recorded with its number and the rest still load,
 * so a catalogue can be partly filled even when parse returns false. load_catalogue_dir feeds the
 * files of a folder into one catalogue in file name order, and a later entry replaces an earlier
 * one of the same name.
 */
#include "engine/formats/catalogue.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <system_error>

#include "engine/assets.h"
#include "engine/formats/text_lines.h"

namespace engine {

namespace {

// parse_size spells this number out in its message, so the two have to change together.
constexpr long kMaxSide = 16384;

// Quoted in messages, control bytes escaped; long tokens are cut so that one bad line cannot
// flood the log.
std::string shown(std::string_view token) {
    // The cut is made before escaping, so the quoted text can come out longer than this.
    constexpr std::size_t kMaxShown = 40;
    const bool cut = token.size() > kMaxShown;
    // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on "'" + std::string.
    std::string text;
    text += '\'';
    text += escaped(token.substr(0, kMaxShown));
    text += cut ? "...'" : "'";
    return text;
}

// Splits a line into tokens; a token that starts with '"' runs to the next '"'.
bool tokenize(std::string_view line, std::vector<std::string_view>& tokens, std::string& error) {
    // The tokens are views into `line` and stay valid only as long as the text behind it.
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(kBlanks, i);
        if (i == std::string_view::npos) {
            return true;
        }
        // A quote matters only at the start of a token: a"b c" gives the two tokens a"b and c".
        if (line[i] != '"') {
            // The last token has no blank after it; min turns npos into the line's end, and the
            // next search then finds nothing.
            const std::size_t end = std::min(line.find_first_of(kBlanks, i), line.size());
            tokens.push_back(line.substr(i, end - i));
            i = end;
            continue;
        }
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
            error = "missing closing quote";
            return false;
        }
        // Without this test "a"b would quietly become the two tokens a and b.
        if (close + 1 < line.size() && kBlanks.find(line[close + 1]) == std::string_view::npos) {
            error = "expected a space after the closing quote";
            return false;
        }
        // A pair of quotes with nothing between them still yields a token, an empty one:
        // parse_line refuses it as a name, and as a label it falls back to the name.
        tokens.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
    }
}

// Digits only, so no sign or blank gets through. At most nine of them keeps the value at 999999999
// or less, which fits a 32-bit long, so from_chars cannot overflow here.
std::optional<long> parse_count(std::string_view text) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool parse_size(std::string_view token, Size& out, std::string& error) {
    // Splits at the first 'x', so 64x32x2 leaves "32x2" as the height, which parse_count refuses.
    const std::size_t x = token.find('x');
    const auto width = x == std::string_view::npos ? std::nullopt : parse_count(token.substr(0, x));
    const auto height =
        x == std::string_view::npos ? std::nullopt : parse_count(token.substr(x + 1));
    if (!width || !height) {
        error = "expected WIDTHxHEIGHT, got " + shown(token);
        return false;
    }
    if (*width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) {
        error = "size " + shown(token) + " is outside 1x1..16384x16384";
        return false;
    }
    out = Size{static_cast<float>(*width), static_cast<float>(*height)};
    return true;
}

bool parse_shape(std::string_view token, Shape& out, std::string& error) {
    static constexpr std::pair<std::string_view, Shape> kShapes[] = {
        {"rect", Shape::rect},
        {"rounded", Shape::rounded},
        {"ellipse", Shape::ellipse},
        {"none", Shape::none},
    };
    for (const auto& [name, shape] : kShapes) {
        if (token == name) {
            out = shape;
            return true;
        }
    }
    error = "unknown shape " + shown(token) + " (rect, rounded, ellipse or none)";
    return false;
}

// Returns -1 for anything but a hex digit; parse_colour uses it first as a test and then for the
// value.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool parse_colour(std::string_view token, Color4B& out, std::string& error) {
    // The length test comes first because front() and begin() + 1 need a token that is not empty.
    const bool well_formed =
        (token.size() == 7 || token.size() == 9) && token.front() == '#' &&
        std::all_of(token.begin() + 1, token.end(), [](char c) { return hex_digit(c) >= 0; });
    if (!well_formed) {
        error = "expected a colour #RRGGBB or #RRGGBBAA, got " + shown(token);
        return false;
    }
    // Relies on the check above for the bounds and the digits. #ff8000 gives 255, 128, 0 and, with
    // no fourth pair, alpha 255.
    auto byte = [&](std::size_t at) {
        return static_cast<std::uint8_t>(hex_digit(token[at]) * 16 + hex_digit(token[at + 1]));
    };
    out = Color4B{byte(1), byte(3), byte(5), token.size() == 9 ? byte(7) : std::uint8_t{255}};
    return true;
}

// Both ends are included. The default 0..0 makes a line without a placeholder count as one entry
// in parse_line.
struct Range {
    long first = 0;
    long last = 0;
};

bool parse_range(std::string_view token, Range& out, std::string& error) {
    const std::size_t dots = token.find("..");
    const auto first =
        dots == std::string_view::npos ? std::nullopt : parse_count(token.substr(0, dots));
    const auto last =
        dots == std::string_view::npos ? std::nullopt : parse_count(token.substr(dots + 2));
    if (!first || !last) {
        error = "expected a range FIRST..LAST after a name with %d, got " + shown(token);
        return false;
    }
    // A backwards range must not reach parse_line: 5..2 would give 2 - 5 + 1 = -2 names, which
    // wraps to a huge std::size_t.
    if (*first > *last) {
        error = "range " + shown(token) + " runs backwards";
        return false;
    }
    // The difference is one less than the count, so >= allows exactly kMaxPatternRange numbers and
    // no more.
    if (*last - *first >= AssetCatalogue::kMaxPatternRange) {
        error = "range " + shown(token) + " has more than " +
                std::to_string(AssetCatalogue::kMaxPatternRange) + " numbers";
        return false;
    }
    out = Range{*first, *last};
    return true;
}

// Counts matches that do not overlap. `part` must not be empty, or the search would never move on.
std::size_t count_of(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Marks the start of the art clause. tokenize drops quotes, so a label of exactly this word cannot
// be written, not even quoted.
constexpr std::string_view kArtWord = "art";

bool is_key(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// An art clause as written: the template and, per key, its list of variant values.
struct ArtClause {
    std::string file;
    // Kept in written order. parse_art puts at least one value in each list, possibly an empty
    // one, and the modulo in chosen() depends on that.
    std::vector<std::pair<std::string, std::vector<std::string>>> values;

    // The values of the item at `index` of its line (0 on a plain line), numbered `n`: each
    // list gives its element at index modulo its length, and "%d" in a value becomes n.
    [[nodiscard]] ImageArt chosen(std::size_t index, long n) const {
        // The number itself comes first, under the key "n"; a clause key of the same name is
        // appended after it, not merged.
        ImageArt art{file, {{"n", std::to_string(n)}}};
        for (const auto& [key, list] : values) {
            // With the list a|b|c, index 4 picks 4 % 3 = 1, so b. The index counts from the start
            // of the range, not from zero: in 5..7 the item 5 has index 0.
            std::string value = list[index % list.size()];
            // The digits put in hold no '%', so each pass removes one placeholder and the loop
            // ends.
            for (std::size_t at = value.find("%d"); at != std::string::npos;
                 at = value.find("%d", at)) {
                value.replace(at, 2, std::to_string(n));
            }
            art.values.emplace_back(key, std::move(value));
        }
        return art;
    }
};

// art TEMPLATE [KEY=VALUE[|VALUE...]]...
bool parse_art(std::span<const std::string_view> tokens, ArtClause& out, std::string& error) {
    if (tokens.empty()) {
        error = "expected a template file after 'art'";
        return false;
    }
    if (!AssetRoots::is_safe_name(tokens.front()) || !tokens.front().ends_with(".svg")) {
        error = "art template " + shown(tokens.front()) + " is not a plain .svg file name";
        return false;
    }
    out.file = std::string(tokens.front());
    for (std::string_view token : tokens.subspan(1)) {
        // Only the first '=' splits, so a value may contain more of them: a=b=c is key a with
        // value b=c.
        const std::size_t eq = token.find('=');
        if (eq == std::string_view::npos || !is_key(token.substr(0, eq))) {
            error = "expected KEY=VALUE in the art clause, got " + shown(token);
            return false;
        }
        std::vector<std::string> list;
        std::string_view rest = token.substr(eq + 1);
        // Empty pieces are kept: k=a||b gives three values and k= gives one empty value, so the
        // list is never empty.
        while (true) {
            const std::size_t bar = rest.find('|');
            list.emplace_back(rest.substr(0, bar));
            if (bar == std::string_view::npos) {
                break;
            }
            rest = rest.substr(bar + 1);
        }
        out.values.emplace_back(std::string(token.substr(0, eq)), std::move(list));
    }
    return true;
}

// One entry line: NAME [FIRST..LAST] WIDTHxHEIGHT SHAPE COLOUR [LABEL] [art CLAUSE].
bool parse_line(std::string_view line, AssetCatalogue& out, std::string& error) {
    // Nothing is added to `out` until the whole line and the entry limit have been checked, so a
    // bad line leaves no entries behind.
    std::vector<std::string_view> tokens;
    if (!tokenize(line, tokens, error)) {
        return false;
    }
    std::size_t next = 0;
    auto take = [&](std::string_view what, std::string_view& token) {
        if (next == tokens.size()) {
            error = "expected " + std::string(what) + ", got end of line";
            return false;
        }
        token = tokens[next++];
        return true;
    };

    std::string_view name;
    // The result can be ignored: without a token `name` stays empty, and the next test refuses it
    // just as it does a quoted empty name.
    take("a name", name);
    if (name.empty()) {
        error = "empty name";
        return false;
    }
    // The placeholder alone decides whether a range is read; on a name without one, 1..3 is taken
    // as the size and refused.
    const std::size_t placeholders = count_of(name, "%d");
    if (placeholders > 1) {
        error = "name " + shown(name) + " has more than one %d";
        return false;
    }
    Range range;
    std::string_view token;
    if (placeholders == 1 &&
        (!take("a range FIRST..LAST", token) || !parse_range(token, range, error))) {
        return false;
    }
    CatalogueEntry entry;
    if (!take("WIDTHxHEIGHT", token) || !parse_size(token, entry.size, error)) {
        return false;
    }
    if (!take("a shape", token) || !parse_shape(token, entry.look.shape, error)) {
        return false;
    }
    if (!take("a colour", token) || !parse_colour(token, entry.look.fill, error)) {
        return false;
    }
    if (next < tokens.size() && tokens[next] != kArtWord) {
        entry.look.label = std::string(tokens[next++]);
        // The label keeps its '@' while words_key gets the rest: @title gives the key title. A
        // lone '@' leaves an empty key, which is_key refuses.
        if (entry.look.label.starts_with('@')) {
            entry.look.words_key = entry.look.label.substr(1);
            if (!is_key(entry.look.words_key)) {
                error = "label " + shown(entry.look.label) + " is not @KEY (a-z, 0-9, _)";
                return false;
            }
        }
    }
    std::optional<ArtClause> art;
    if (next < tokens.size()) {
        // Reached only after a label was taken, for instance when a label of two words was written
        // without quotes.
        if (tokens[next] != kArtWord) {
            error = "unexpected " + shown(tokens[next]) + " after the label";
            return false;
        }
        art.emplace();
        if (!parse_art(std::span(tokens).subspan(next + 1), *art, error)) {
            return false;
        }
    }

    // 3..7 gives 7 - 3 + 1 = 5 names. Names that would replace stored entries are counted as new
    // too.
    const auto names = static_cast<std::size_t>(range.last - range.first + 1);
    if (out.size() + names > AssetCatalogue::kMaxEntries) {
        error = "more than " + std::to_string(AssetCatalogue::kMaxEntries) + " entries";
        return false;
    }
    // Noted once before the loop, which overwrites the label; tested later, the label made for the
    // first number would pass for the line's own.
    const bool own_label = !entry.look.label.empty();
    if (placeholders == 0) {
        if (!own_label) {
            entry.look.label = std::string(name);
        }
        if (art) {
            // On a plain line a "%d" in an art value therefore becomes 0.
            entry.look.art = art->chosen(0, 0);
        }
        out.add(std::string(name), std::move(entry));
        return true;
    }
    // tile_%d with 3..5 adds tile_3, tile_4 and tile_5, and an art list a|b gives them a, b, a. A
    // label written on the line is shared by all of them unchanged, and `entry` is copied each
    // time because the next number reuses it.
    const std::size_t at = name.find("%d");
    for (long n = range.first; n <= range.last; ++n) {
        std::string expanded(name.substr(0, at));
        expanded += std::to_string(n);
        expanded += name.substr(at + 2);
        if (!own_label) {
            entry.look.label = expanded;
        }
        if (art) {
            entry.look.art = art->chosen(static_cast<std::size_t>(n - range.first), n);
        }
        out.add(std::move(expanded), entry);
    }
    return true;
}

}  // namespace

bool AssetCatalogue::parse(std::string_view text, std::string_view source,
                           std::vector<std::string>& errors) {
    BadLines bad;
    for_each_line(text, [&](std::size_t number, std::string_view line) {
        // '#' starts a comment only as the first character; further on it belongs to a token, such
        // as a colour.
        if (line.empty() || line.front() == '#') {
            return;
        }
        std::string what;
        if (!parse_line(line, *this, what)) {
            bad.add(number, std::move(what));
        }
    });
    // Messages are appended and earlier ones kept, so one list can gather the errors of several
    // sources.
    for (std::string& message : bad.messages(source)) {
        errors.push_back(std::move(message));
    }
    return bad.empty();
}

// Keeps the first message and drops the others; the good lines are added all the same. front()
// needs messages() to yield something whenever a line was bad.
bool AssetCatalogue::parse(std::string_view text, std::string_view source, std::string& error) {
    std::vector<std::string> errors;
    if (parse(text, source, errors)) {
        return true;
    }
    error = std::move(errors.front());
    return false;
}

// The pointer refers to the stored entry, so it must not outlive the catalogue; null means an
// unknown name.
const CatalogueEntry* AssetCatalogue::find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
}

void AssetCatalogue::add(std::string name, CatalogueEntry entry) {
    entries_.insert_or_assign(std::move(name), std::move(entry));
}

void load_catalogue_dir(const std::filesystem::path& dir, AssetCatalogue& out,
                        std::vector<std::string>& errors) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // increment(ec) reports a failure in `ec` where ++ would throw. A listing that breaks off
    // halfway is then dropped as a whole below.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that a file whose type cannot be read is skipped without ending the
        // listing.
        std::error_code type_ec;
        if (it->path().extension() == ".txt" && it->is_regular_file(type_ec)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        errors.push_back(dir.string() + ": cannot read the catalogue folder (" + ec.message() +
                         ")");
        return;
    }
    // Directory order is unspecified, and with later entries replacing earlier ones it would
    // decide the result. Names compare character by character, so 10.txt loads before 9.txt.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    for (const auto& file : files) {
        const std::string source = file.filename().string();
        const auto text = read_file(file);
        if (!text) {
            errors.push_back(escaped(source) + ":0: cannot be read");
            continue;
        }
        // The return value is not needed, since every failure is already in `errors`.
        out.parse(*text, source, errors);
    }
}

}  // namespace engine
