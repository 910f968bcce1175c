/*
 * Checks the text that json_quote, json_number and JsonLine write, byte for byte where the form
 * matters. JsonLine builds one object from chained calls, with the first two as its building
 * blocks for strings and numbers.
 */
#include "shell/trace/json_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/param_name.h"

namespace desktop {
namespace {

struct QuoteCase {
    std::string input;
    std::string expected;
};

class JsonQuote : public testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuote, EscapesIntoValidJson) {
    EXPECT_EQ(json_quote(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonQuote,
    testing::Values(QuoteCase{"", R"("")"}, QuoteCase{"Share", R"("Share")"},
                    QuoteCase{"say \"hi\"", R"("say \"hi\"")"},
                    QuoteCase{R"(C:\path)", R"("C:\\path")"},
                    QuoteCase{"a\nb\rc\td", R"("a\nb\rc\td")"}, QuoteCase{"\b\f", R"("\b\f")"},
                    QuoteCase{std::string("nul\0here", 8), R"("nul\u0000here")"},
                    QuoteCase{"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
                    // valid UTF-8 passes through: 7 × 8, an emoji
                    QuoteCase{"7 \xC3\x97 8", "\"7 \xC3\x97 8\""},
                    QuoteCase{"\xF0\x9F\x91\x91", "\"\xF0\x9F\x91\x91\""},
                    // invalid bytes become U+FFFD, one per bad byte
                    QuoteCase{"bad\xFF", "\"bad\xEF\xBF\xBD\""},
                    QuoteCase{"cut\xE2\x88", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    QuoteCase{"overlong\xC0\xAF", "\"overlong\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    QuoteCase{"surrogate\xED\xA0\x80",
                              "\"surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    QuoteCase{"too big\xF4\x90\x80\x80",
                              "\"too big\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const auto& info) { return param_name(info.index, info.param.input); });

// Reads the text back and compares exactly, so enough digits must be written, whatever their form.
// JSON has no NaN or infinity, hence null.
TEST(JsonNumber, RoundTripsAndWritesNullForNonFinite) {
    for (const double value : {0.0, -1.5, 0.1, 1.0 / 60.0, 1e300, 12345678.9}) {
        EXPECT_EQ(std::stod(json_number(value)), value) << json_number(value);
    }
    EXPECT_EQ(json_number(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonLine, WritesFieldsInOrderWithEscapedKeysAndValues) {
    JsonLine line;
    // Each call returns the line, so the fields chain and keep the order of the calls. raw_field
    // puts its text in unquoted, so the caller must pass valid JSON.
    line.field("t", 0.5)
        .field("type", "log")
        .field("text", "line\n\"two\"")
        .field("count", 3)
        .field("loop", false)
        .raw_field("box", "[1,2]");
    EXPECT_EQ(
        line.str(),
        R"({"t":0.5,"type":"log","text":"line\n\"two\"","count":3,"loop":false,"box":[1,2]})");
    EXPECT_EQ(JsonLine().str(), "{}");
}

}  // namespace
}  // namespace desktop
