// One JSON object on one line, built field by field (the trace's JSON-lines format).
//
// Strings are escaped so that any bytes give valid JSON: quotes, backslashes and control
// characters are escaped, and bytes that are not valid UTF-8 become U+FFFD. Numbers that are
// not finite are written as null, which JSON has no other spelling for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

// `text` as a JSON string literal, quotes included.
[[nodiscard]] std::string json_quote(std::string_view text);
// The shortest text that reads back as the same double; "null" when not finite.
[[nodiscard]] std::string json_number(double value);

class JsonLine {
  public:
    JsonLine& field(std::string_view key, std::string_view value);
    JsonLine& field(std::string_view key, const char* value) {
        return field(key, std::string_view(value));
    }
    JsonLine& field(std::string_view key, double value);
    JsonLine& field(std::string_view key, std::int64_t value);
    JsonLine& field(std::string_view key, int value) {
        return field(key, static_cast<std::int64_t>(value));
    }
    JsonLine& field(std::string_view key, bool value);
    // `json` is written as it is: an array or object built by the caller.
    JsonLine& raw_field(std::string_view key, std::string_view json);

    // The object, without a line break.
    [[nodiscard]] std::string str() const { return body_ + "}"; }

  private:
    void key(std::string_view name);
    std::string body_ = "{";
};

}  // namespace desktop
