/*
 * Writes floats and doubles as short text that reads back as the same value, and parses such text,
 * using the C library's snprintf, strtof and strtod behind an interface in the style of to_chars
 * and from_chars. Formatting turns the value into a Decimal, lays that out in fixed and in
 * scientific form, and copies the shorter one into the caller's buffer. Parsing checks the first
 * characters itself and leaves the rest to the C library. No terminator is written on output or
 * needed on input.
 */
#include "engine/web/float_charconv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace engine::web {
namespace {

struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros, at least one digit
    int exponent = 0;    // of the first digit: value = 0.d1d2d3... × 10^(exponent + 1)
};

// Text read as a float or a double, rounded once.
template <typename T>
T read_as(const char* text, char** end) {
    // Reading a float through strtod would round twice, first to double and then to float, and
    // could land on a neighbouring float.
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

// The fewest significant digits that read back as `value` (finite, not zero) in its own type.
template <typename T>
Decimal shortest_digits(T value) {
    char text[40];
    constexpr int kMostDigits = std::numeric_limits<T>::max_digits10;
    // The precision counts digits after the point, so the last one tried, max_digits10 - 1, gives
    // max_digits10 significant digits, which are enough for any value to read back. 0.1 stops at
    // once with "1e-01".
    for (int precision = 0; precision < kMostDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (read_as<T>(text, nullptr) == value) {
            break;
        }
    }
    // text is "-d.ddde±XX"
    Decimal out;
    const char* p = text;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    // "-1.25e+03" leaves the digits "125" and the exponent 3.
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            out.digits += *p;
        }
    }
    out.exponent = std::atoi(p + 1);
    while (out.digits.size() > 1 && out.digits.back() == '0') {
        out.digits.pop_back();
    }
    return out;
}

// Places the point by the exponent: the digits 125 give 0.0125 for exponent -2, 12.5 for 1 and
// 12500 for 4.
std::string fixed_form(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else if (d.exponent + 1 >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
    } else {
        out += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
        out += '.';
        out += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    }
    return out;
}

// Writes at least two exponent digits, as printf does: the digits 125 with exponent -7 give
// "1.25e-07".
std::string scientific_form(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return out + exponent;
}

// Copies the whole text or nothing. When it does not fit, the buffer stays untouched and the
// result points at last.
std::to_chars_result copy_out(char* first, char* last, const std::string& text) {
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The word must be in lower case, since only the input is folded.
bool starts_with_letters(const char* first, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // tolower is undefined for negative values other than EOF, so a char that may be signed is
        // made unsigned first.
        if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// A tie in length goes to the fixed form: 10000 stays as it is beside "1e+04", but 100000 becomes
// "1e+05".
template <typename T>
std::to_chars_result shortest(char* first, char* last, T value) {
    if (std::isnan(value)) {
        return copy_out(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return copy_out(first, last, value < 0 ? "-inf" : "inf");
    }
    // Minus zero compares equal to zero, so only signbit tells them apart. Zero has to leave here,
    // as shortest_digits does not take it.
    if (value == 0) {
        return copy_out(first, last, std::signbit(value) ? "-0" : "0");
    }
    const Decimal d = shortest_digits(value);
    const std::string fixed = fixed_form(d);
    const std::string scientific = scientific_form(d);
    if (scientific.size() < fixed.size()) {
        return copy_out(first, last, scientific);
    }
    // 2^60 has 16 shortest digits and exponent 18, and 19 > 16 brings it here.
    if (d.exponent + 1 > static_cast<int>(d.digits.size())) {
        // A whole number wider than its shortest digits is written exactly, not zero-padded:
        // 2^60 is "1152921504606846976", of the same length as "1152921504606847000".
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
        return copy_out(first, last, exact);
    }
    return copy_out(first, last, fixed);
}

// Accepts an optional minus followed by a digit, by a point and a digit, or by "inf" or "nan" in
// any case. Leading spaces and a plus sign, which strtod would take, are refused. The value is
// written only on success.
template <typename T>
std::from_chars_result general(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    const bool special = starts_with_letters(p, last, "inf") || starts_with_letters(p, last, "nan");
    const bool number =
        p != last &&
        (std::isdigit(static_cast<unsigned char>(*p)) ||
         (*p == '.' && p + 1 != last && std::isdigit(static_cast<unsigned char>(p[1]))));
    if (!special && !number) {
        return {first, std::errc::invalid_argument};
    }
    // No hex prefix in the general format: "0x1p3" is the number 0 followed by "x1p3".
    if (*p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
        // The result points at the x, and "-0x1" still gives minus zero.
        value = p == first ? T(0) : -T(0);
        return {p + 1, std::errc()};
    }
    // strtod needs a terminator that the range may lack, so it reads a copy, and its end is
    // carried back as an offset into the caller's range.
    const std::string text(first, last);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // be mistaken for its own.
    errno = 0;
    const T parsed = read_as<T>(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    // strtod reports subnormal results as a range error too; only overflow to infinity and
    // underflow to zero are out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result format_shortest(char* first, char* last, double value) {
    return shortest(first, last, value);
}

// A float needs its own overload: widened to double, 0.1f would be written as 0.10000000149011612
// rather than 0.1.
std::to_chars_result format_shortest(char* first, char* last, float value) {
    return shortest(first, last, value);
}

std::from_chars_result parse_general(const char* first, const char* last, double& value) {
    return general(first, last, value);
}

std::from_chars_result parse_general(const char* first, const char* last, float& value) {
    return general(first, last, value);
}

}  // namespace engine::web
