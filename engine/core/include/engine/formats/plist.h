// A reader for the XML property lists that particle definitions come in: one top-level <dict>
// of <key> followed by <real>, <integer>, <string>, <true/> or <false/>; nested dicts and arrays
// are accepted and skipped. Input size and nesting depth are bounded.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PlistValue = std::variant<double, std::string, bool>;
using PlistDict = std::map<std::string, PlistValue, std::less<>>;

inline constexpr std::size_t kMaxPlistBytes = 4 * 1024 * 1024;
inline constexpr int kMaxPlistDepth = 32;

// On failure returns nullopt and sets `error` to "line N: what is wrong".
[[nodiscard]] std::optional<PlistDict> parse_plist(std::string_view xml, std::string& error);

}  // namespace engine
