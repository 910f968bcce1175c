/*
 * Helpers for reading line-based text files and reporting what is wrong in them. for_each_line
 * hands out numbered, trimmed lines; a parser passes the numbers of bad ones to BadLines, which
 * later turns them into messages with control characters of the source name escaped.
 */
#include "engine/formats/text_lines.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists at this point, so the search from the end finds one too.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void for_each_line(std::string_view text,
                   const std::function<void(std::size_t number, std::string_view line)>& each) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        each(++number, trim_blanks(text.substr(0, end)));
        // A last line without a newline has `end` at the size, and end + 1 would reach beyond the
        // text. A final newline does not produce an extra empty line.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::string escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            // The high half of the byte comes first: 0x1b becomes \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

void BadLines::add(std::size_t number, std::string what) {
    // Only the first kNamed lines are stored, but all are counted, so memory stays bounded however
    // bad the file is.
    if (named_.size() < kNamed) {
        named_.push_back(Line{number, std::move(what)});
    }
    ++count_;
}

std::vector<std::string> BadLines::messages(std::string_view source, std::string_view after) const {
    const std::string name = escaped(source);
    std::vector<std::string> out;
    for (const Line& line : named_) {
        out.push_back(name + ":" + std::to_string(line.number) + ": " + line.what +
                      std::string(after));
    }
    if (count_ > named_.size()) {
        out.push_back(name + ": " + std::to_string(count_ - named_.size()) + " more bad lines" +
                      std::string(after));
    }
    return out;
}

}  // namespace engine
