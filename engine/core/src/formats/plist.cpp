/*
 * Reads an XML property list into a flat PlistDict with the numbers, strings and booleans of its
 * outermost dict. parse_plist runs one Reader, which moves pos_ through the text: past the prolog,
 * through the key and value pairs of the root dict, then over trailing comments to the end. Nested
 * dicts, arrays, data and dates are checked for matching tags and then dropped. A step that
 * returns false has already had fail() write the message, and its callers pass the false straight
 * up, so the first error ends the run.
 */
#include "engine/formats/plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// `empty` is a self-closed element such as <true/>, for which no closing tag may be expected.
enum class TagKind { open, close, empty };

struct Tag {
    // A view into the parsed text, so a Tag must not outlive it.
    std::string_view name;
    TagKind kind = TagKind::open;
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

// Writes one to four bytes; 0x20ac becomes e2 82 ac. Surrogates and values above 0x10ffff are not
// checked here, read_entity filters them out first.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars refuses a leading '+', so one is dropped. "+-5" keeps its plus and is refused,
    // where it would otherwise read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "12px" fails, as does an empty text. from_chars accepts
    // "inf" and "nan", hence the test for a finite value.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A single forward pass over the text; every step consumes input, so it always ends.
class Reader {
  public:
    // Keeps a view and a reference, so both the text and the error string must outlive the reader.
    Reader(std::string_view xml, std::string& error) : s_(xml), error_(error) {}

    std::optional<PlistDict> run() {
        if (s_.size() > kMaxPlistBytes) {
            fail("the file is larger than " + std::to_string(kMaxPlistBytes) + " bytes");
            return std::nullopt;
        }
        // A UTF-8 byte order mark is accepted at the very start only; elsewhere it would count as
        // unexpected text.
        if (starts("\xEF\xBB\xBF")) {
            pos_ += 3;
        }
        PlistDict dict;
        if (!skip_prolog() || !read_root(dict) || !skip_misc()) {
            return std::nullopt;
        }
        // skip_misc has passed blanks and comments, so whatever is left, such as a second root
        // element, is an error.
        if (pos_ != s_.size()) {
            fail("unexpected text after the property list");
            return std::nullopt;
        }
        return dict;
    }

  private:
    // Returns false so that callers can write `return fail(...)`. The line is found by counting
    // the newlines before pos_, so a message names the place the reader has reached, which after a
    // tag was read is the end of that tag.
    bool fail(std::string what) {
        const auto upto = s_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, s_.size()));
        const auto line = 1 + std::count(s_.begin(), upto, '\n');
        error_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    [[nodiscard]] bool at_end() const { return pos_ >= s_.size(); }
    [[nodiscard]] bool starts(std::string_view prefix) const {
        // substr throws when it starts beyond the end, which the min rules out.
        return s_.substr(std::min(pos_, s_.size())).starts_with(prefix);
    }

    bool skip_past(std::string_view terminator, std::string_view what) {
        // When nothing is found pos_ stays put, so the message gives the line where the
        // unterminated piece begins.
        const std::size_t at = s_.find(terminator, pos_);
        if (at == std::string_view::npos) {
            return fail("unterminated " + std::string(what));
        }
        pos_ = at + terminator.size();
        return true;
    }

    void skip_spaces() {
        while (!at_end() && is_space(s_[pos_])) {
            ++pos_;
        }
    }

    // Spaces, comments and processing instructions between elements.
    bool skip_misc() {
        while (true) {
            skip_spaces();
            if (starts("<!--")) {
                if (!skip_past("-->", "comment")) {
                    return false;
                }
            } else if (starts("<?")) {
                if (!skip_past("?>", "processing instruction")) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }

    bool skip_doctype() {
        // A '>' ends the DOCTYPE only outside quotes and brackets. In <!DOCTYPE plist [<!ENTITY a
        // "x>">]> the first is quoted and the second stands inside the brackets, so the third one
        // ends it. Entities declared there are not recorded, and read_entity refuses them.
        int brackets = 0;
        char quote = 0;
        for (; !at_end(); ++pos_) {
            const char c = s_[pos_];
            if (quote != 0) {
                // Only the same kind of quote closes, so an apostrophe inside double quotes is
                // plain text.
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++pos_;
                return true;
            }
        }
        return fail("unterminated DOCTYPE");
    }

    bool skip_prolog() {
        // Loops because comments and processing instructions may stand both before and after the
        // DOCTYPE.
        while (true) {
            if (!skip_misc()) {
                return false;
            }
            if (!starts("<!DOCTYPE")) {
                return true;
            }
            if (!skip_doctype()) {
                return false;
            }
        }
    }

    // Reads "<name ...>", "<name .../>" or "</name>" at the current position.
    bool read_tag(Tag& tag) {
        // On success pos_ ends up just past the '>'. Callers skip blanks or read the text first,
        // since anything but '<' here is an error.
        if (at_end() || s_[pos_] != '<') {
            return fail(at_end() ? "unexpected end of file" : "unexpected text");
        }
        ++pos_;
        tag.kind = TagKind::open;
        if (!at_end() && s_[pos_] == '/') {
            tag.kind = TagKind::close;
            ++pos_;
        }
        const std::size_t start = pos_;
        while (!at_end() && is_name_char(s_[pos_])) {
            ++pos_;
        }
        tag.name = s_.substr(start, pos_ - start);
        // Also catches "<!" where no comment or CDATA is accepted, because '!' is not a name
        // character.
        if (tag.name.empty()) {
            return fail("expected an element name after '<'");
        }
        // Attributes are stepped over and not stored.
        while (!at_end()) {
            const char c = s_[pos_];
            if (c == '>') {
                ++pos_;
                return true;
            }
            if (c == '/' && tag.kind == TagKind::open && starts("/>")) {
                pos_ += 2;
                tag.kind = TagKind::empty;
                return true;
            }
            // A new '<' means this tag was never closed; going on would swallow the next tag.
            if (c == '<') {
                break;
            }
            // Quoted values are jumped as a whole, so the '>' in <plist a="x>y"> does not end the
            // tag.
            if ((c == '"' || c == '\'') && tag.kind == TagKind::open) {
                const std::size_t close = s_.find(c, pos_ + 1);
                if (close == std::string_view::npos) {
                    break;
                }
                pos_ = close + 1;
                continue;
            }
            if (tag.kind == TagKind::close && !is_space(c)) {
                return fail("unexpected text in </" + std::string(tag.name) + ">");
            }
            ++pos_;
        }
        return fail("unterminated <" + std::string(tag.name) + "> tag");
    }

    bool read_entity(std::string& out) {
        // Looks at 12 bytes from the '&' on, which leaves room for ten characters before the ';'.
        // A stray '&' is thus reported on the spot and not paired with a ';' far away.
        const std::size_t semi = s_.substr(pos_, 12).find(';');
        if (semi == std::string_view::npos) {
            return fail("'&' that starts no entity");
        }
        const std::string_view name = s_.substr(pos_ + 1, semi - 1);
        pos_ += semi + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, c] : kNamed) {
            if (name == entity) {
                out += c;
                return true;
            }
        }
        if (name.size() > 1 && name.front() == '#') {
            // &#65; and &#x41; both give 'A'. Only a lower-case x marks hex.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t cp = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            // Refuses leftover characters after the digits, zero, the surrogates d800 to dfff, and
            // anything beyond the last code point 10ffff.
            const bool valid = !digits.empty() && ec == std::errc{} &&
                               end == digits.data() + digits.size() && cp != 0 && cp <= 0x10ffff &&
                               (cp < 0xd800 || cp > 0xdfff);
            if (valid) {
                append_utf8(out, cp);
                return true;
            }
        }
        return fail("unknown entity '&" + std::string(name) + ";'");
    }

    // Character data up to the next tag, with entities decoded; comments and CDATA inside.
    bool read_text(std::string& out) {
        // Appends to `out`, blanks included, and stops in front of the '<'. Running out of text
        // also returns true; the caller then meets the end and reports it.
        while (!at_end()) {
            if (starts("<![CDATA[")) {
                // Skips the nine characters of the opening mark. skip_past leaves pos_ after
                // "]]>", so the three are taken off again: for a&b the length is 6 - 3 = 3. The
                // content goes in as it stands, with no entities decoded.
                const std::size_t from = pos_ + 9;
                if (!skip_past("]]>", "CDATA section")) {
                    return false;
                }
                out += s_.substr(from, pos_ - 3 - from);
            } else if (starts("<!--")) {
                if (!skip_past("-->", "comment")) {
                    return false;
                }
            } else if (s_[pos_] == '<') {
                return true;
            } else if (s_[pos_] == '&') {
                if (!read_entity(out)) {
                    return false;
                }
            } else {
                out += s_[pos_++];
            }
        }
        return true;
    }

    bool expect_close(std::string_view name) {
        Tag tag;
        if (!read_tag(tag)) {
            return false;
        }
        // An opening tag fails here too, so numbers, strings, booleans and keys cannot hold child
        // elements.
        if (tag.kind != TagKind::close || tag.name != name) {
            return fail("expected </" + std::string(name) + ">, got <" +
                        (tag.kind == TagKind::close ? "/" : "") + std::string(tag.name) + ">");
        }
        return true;
    }

    // Skips an element that was opened at `depth` with all it holds.
    bool skip_element(std::string_view name, int depth) {
        // The open elements are kept in a vector, not on the call stack, so nesting costs no
        // recursion. It starts with the element already opened, and the loop ends when that one is
        // closed.
        std::vector<std::string_view> open{name};
        std::string ignored;
        while (!open.empty()) {
            // The text is thrown away but still decoded, so a bad entity inside a skipped element
            // is an error as well.
            ignored.clear();
            if (!read_text(ignored)) {
                return false;
            }
            if (at_end()) {
                return fail("unterminated <" + std::string(open.back()) + ">");
            }
            Tag tag;
            if (!read_tag(tag)) {
                return false;
            }
            if (tag.kind == TagKind::open) {
                // This sum is the depth of the new element: with the outer one at depth 3 and
                // nothing else open, its child is at 3 + 1 = 4.
                if (depth + static_cast<int>(open.size()) > kMaxPlistDepth) {
                    return fail("elements nested deeper than " + std::to_string(kMaxPlistDepth));
                }
                open.push_back(tag.name);
            } else if (tag.kind == TagKind::close) {
                if (tag.name != open.back()) {
                    return fail("expected </" + std::string(open.back()) + ">, got </" +
                                std::string(tag.name) + ">");
                }
                open.pop_back();
            }
        }
        return true;
    }

    bool read_value(const Tag& tag, const std::string& key, int depth, PlistDict& dict) {
        // A self-closed element leaves `text` empty: <string/> stores an empty string, while
        // <real/> fails because an empty text is no number.
        const std::string_view name = tag.name;
        const bool open = tag.kind == TagKind::open;
        std::string text;
        // Integers take the same path as reals and become doubles, so above 2^53 not every one is
        // exact.
        if (name == "real" || name == "integer") {
            if (open && (!read_text(text) || !expect_close(name))) {
                return false;
            }
            const auto number = parse_number(text);
            if (!number) {
                return fail("key '" + key + "': '" + text.substr(0, 40) + "' is not a number");
            }
            // A repeated key keeps its last value, whatever type the earlier one had.
            dict.insert_or_assign(key, *number);
            return true;
        }
        if (name == "string") {
            if (open && (!read_text(text) || !expect_close(name))) {
                return false;
            }
            dict.insert_or_assign(key, std::move(text));
            return true;
        }
        if (name == "true" || name == "false") {
            if (open && (!read_text(text) || !expect_close(name))) {
                return false;
            }
            // Blanks and comments may stand between <true> and </true>, but no other text.
            if (!std::all_of(text.begin(), text.end(), is_space)) {
                return fail("key '" + key + "': <" + std::string(name) + "> holds text");
            }
            dict.insert_or_assign(key, name == "true");
            return true;
        }
        // Nothing is stored for these, so their key does not appear because of them, and an
        // earlier value under the same key stays.
        if (name == "dict" || name == "array" || name == "data" || name == "date") {
            if (depth > kMaxPlistDepth) {
                return fail("elements nested deeper than " + std::to_string(kMaxPlistDepth));
            }
            return !open || skip_element(name, depth);
        }
        return fail("key '" + key + "': unknown value <" + std::string(name) + ">");
    }

    // The entries of a <dict> opened at `depth`, up to and with its </dict>.
    bool read_dict(int depth, PlistDict& dict) {
        while (true) {
            // Runs for the root dict only. Nested dicts go from read_value to skip_element, so
            // `dict` never mixes entries of different levels.
            Tag tag;
            if (!skip_misc() || !read_tag(tag)) {
                return false;
            }
            if (tag.kind == TagKind::close) {
                return tag.name == "dict" ||
                       fail("expected </dict>, got </" + std::string(tag.name) + ">");
            }
            if (tag.name != "key") {
                return fail("expected <key>, got <" + std::string(tag.name) + ">");
            }
            std::string key;
            // <key/> counts as an empty key, the same as <key></key>.
            if (tag.kind == TagKind::open && (!read_text(key) || !expect_close("key"))) {
                return false;
            }
            Tag value;
            if (!skip_misc() || !read_tag(value)) {
                return false;
            }
            if (value.kind == TagKind::close) {
                return fail("key '" + key + "' has no value");
            }
            // The value is one level below its dict, and the depth limit is checked against that
            // level.
            if (!read_value(value, key, depth + 1, dict)) {
                return false;
            }
        }
    }

    // <plist ...><dict>...</dict></plist>, or a bare top-level <dict>.
    bool read_root(PlistDict& dict) {
        Tag tag;
        // Tested apart from read_tag so that a text with nothing but blanks and comments gets a
        // message of its own.
        if (at_end()) {
            return fail("no property list");
        }
        if (!read_tag(tag)) {
            return false;
        }
        // A bare dict is at depth 1, and one inside <plist> at depth 2, so the wrapper uses up one
        // level of the limit.
        if (tag.name == "dict" && tag.kind != TagKind::close) {
            return tag.kind == TagKind::empty || read_dict(1, dict);
        }
        // <plist/> is refused as well, since it cannot hold the dict that must follow.
        if (tag.kind != TagKind::open || tag.name != "plist") {
            return fail("expected <plist>, got <" + std::string(tag.name) + ">");
        }
        Tag inner;
        if (!skip_misc() || !read_tag(inner)) {
            return false;
        }
        if (inner.name != "dict" || inner.kind == TagKind::close) {
            return fail("expected <dict> in <plist>, got <" + std::string(inner.name) + ">");
        }
        if (inner.kind == TagKind::open && !read_dict(2, dict)) {
            return false;
        }
        // Only blanks, comments and processing instructions may follow the dict, so a second
        // element inside <plist> fails in expect_close.
        return skip_misc() && expect_close("plist");
    }

    std::string_view s_;
    // Index of the next byte to read; it never moves backwards.
    std::size_t pos_ = 0;
    // The caller's string, written by fail() alone, so a successful run leaves it as it was.
    std::string& error_;
};

}  // namespace

// On failure the result is empty and `error` holds the message with its line; entries read up to
// then are discarded.
std::optional<PlistDict> parse_plist(std::string_view xml, std::string& error) {
    return Reader(xml, error).run();
}

}  // namespace engine
