// The web build's floating-point to_chars/from_chars against this machine's standard library:
// the same shortest round-trip text and the same parses, over a table of values and a seeded
// sweep of random bit patterns.
#include "engine/web/float_charconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace engine::web {
namespace {

// Runs format_shortest and parse_general beside std::to_chars and std::from_chars and requires the
// same text, stop position and error code. The formatting tests go through expect_same_text, which
// compares the strings from ours and standard; the parsing tests go through expect_same_parse. The
// random sweep also joins the two directions, reading the formatted text back to the same bits.
// Neither formatter writes a terminating zero, so strings are built from the returned end pointer.
template <typename T>
std::string ours(T value) {
    char text[64];
    const auto [end, ec] = format_shortest(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

template <typename T>
std::string standard(T value) {
    // Ample room: a long shortest form such as -2.2250738585072014e-308 takes 24 characters.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

// Comparing text rather than values lets NaN and negative zero be checked like other numbers. A
// failure prints the bits of the value widened to double, so a float shows the pattern of the
// equal double, not its own 32 bits.
template <typename T>
void expect_same_text(T value) {
    const std::string text = ours(value);
    EXPECT_EQ(text, standard(value))
        << "for the value " << std::bit_cast<std::uint64_t>(static_cast<double>(value));
}

TEST(FloatCharconv, DoublesGiveTheStandardShortestText) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The table includes cases where the choice of notation matters. The shorter form wins and a
    // tie goes to fixed: 0.001 and 1e-03 are both five characters, so 0.001 is used, while 1.5e-05
    // beats 0.000015. 1152921504606846976 is 2^60 and takes 19 characters in fixed form against 21
    // in scientific.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.2,
                             0.3,
                             0.5,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             100.0,
                             768.0,
                             1024.0,
                             219.270,
                             780.559,
                             1.0 / 60.0,
                             3.141592653589793,
                             123456.789,
                             0.001,
                             1.5e-5,
                             1e-7,
                             1e15,
                             1e16,
                             1e21,
                             1e22,
                             1e23,
                             123e18,
                             9007199254740992.0,
                             9007199254740994.0,
                             1152921504606846976.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::epsilon(),
                             kInf,
                             -kInf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        expect_same_text(value);
    }
}

TEST(FloatCharconv, FloatsGiveTheShortestTextOfAFloatNotOfADouble) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            219.270f,
                            780.559f,
                            0.85f,
                            16777216.0f,
                            1e10f,
                            3.4e38f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            kInf,
                            -kInf};
    for (const float value : values) {
        expect_same_text(value);
    }
    // Widening to double first would give 0.10000000149011612. This literal also holds without
    // relying on the standard library's answer.
    EXPECT_EQ(ours(0.1f), "0.1");
}

TEST(FloatCharconv, RandomBitPatternsGiveTheStandardTextAndReadBack) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        const double d = std::bit_cast<double>(bits);
        // The float is made from the low 32 bits of the same draw, not by converting the double,
        // so it covers float patterns of its own.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Text does not carry a NaN's payload, so its bits could not be expected back. If either
        // value is NaN the whole draw is skipped; infinities stay in.
        if (std::isnan(d) || std::isnan(f)) {
            continue;
        }
        expect_same_text(d);
        expect_same_text(f);
        const std::string text = ours(d);
        double back = 0;
        const auto [end, ec] = parse_general(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        EXPECT_EQ(end, text.data() + text.size()) << text;
        // Comparing bits also tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), bits) << text;
    }
}

TEST(FloatCharconv, ATooSmallBufferIsReportedAsTheStandardDoes) {
    char text[4];
    // "0.125" needs five characters and the buffer has four. The end pointer must then be the
    // buffer's end, as with std::to_chars.
    const auto [end, ec] = format_shortest(text, text + sizeof text, 0.125);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, text + sizeof text);
}

template <typename T>
void expect_same_parse(std::string_view text) {
    SCOPED_TRACE(std::string(text));
    // A parser that reports success without storing a result leaves -7.25 behind, which no text in
    // the table stands for.
    const T untouched = T(-7.25);
    T mine = untouched;
    T theirs = untouched;
    const auto a = parse_general(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec);
    // The pointers are compared as offsets, that is, how many characters were consumed.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
    // Values are compared only when both parsers succeed; otherwise the error code and offset are
    // the whole check.
    if (a.ec == std::errc() && b.ec == std::errc()) {
        // Needed beside the equality check, since -0 equals 0 and a NaN equals nothing.
        EXPECT_EQ(std::signbit(mine), std::signbit(theirs));
        if (!std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs);
        }
    }
}

TEST(FloatCharconv, ParsesStopAndFailWhereTheStandardOnes) {
    // Partial matches must stop at the right place: "1e" gives 1 with one character used, "0x10"
    // gives 0 and stops at the x, and "infinit" stops after "inf". A leading plus or space is an
    // error. "3.4e39" and "1e-46" fit a double but not a float. The last text is the exact
    // midpoint between the largest float and 2^128, where rounding decides whether a float
    // overflows.
    const std::string_view texts[] = {"0",         "-0",
                                      "1",         "0.5",
                                      ".5",        "-.5",
                                      "5.",        "1e3",
                                      "1E-3",      "1e+3",
                                      "1e",        "1e+",
                                      "12abc",     "3.25 4",
                                      "0x10",      "-0x1p3",
                                      "+1",        " 1",
                                      "",          "-",
                                      ".",         "-.",
                                      "e5",        "inf",
                                      "-Infinity", "infinit",
                                      "nan",       "-nan",
                                      "nan(123)",  "1e400",
                                      "-1e400",    "1e-400",
                                      "1e-310",    "3.4e39",
                                      "1e-46",     "0.1000000000000000055511151231257827",
                                      "7e-45",     "340282356779733661637539395458142568448"};
    for (const std::string_view text : texts) {
        expect_same_parse<double>(text);
        expect_same_parse<float>(text);
    }
}

}  // namespace
}  // namespace engine::web
