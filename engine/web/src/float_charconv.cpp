#include "engine/web/float_charconv.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::web {
namespace {

struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros, at least one digit
    int exponent = 0;    // of the first digit: value = 0.d1d2d3... × 10^(exponent + 1)
};

// The fewest significant digits that read back as `value` (finite, not zero).
Decimal shortest_digits(double value) {
    char text[40];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, value);
        if (std::strtod(text, nullptr) == value) {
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

std::string scientific_form(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return out + exponent;
}

std::to_chars_result copy_out(char* first, char* last, const std::string& text) {
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool starts_with_letters(const char* first, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::to_chars_result format_shortest(char* first, char* last, double value) {
    if (std::isnan(value)) {
        return copy_out(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return copy_out(first, last, value < 0 ? "-inf" : "inf");
    }
    if (value == 0) {
        return copy_out(first, last, std::signbit(value) ? "-0" : "0");
    }
    const Decimal d = shortest_digits(value);
    const std::string fixed = fixed_form(d);
    const std::string scientific = scientific_form(d);
    return copy_out(first, last, scientific.size() < fixed.size() ? scientific : fixed);
}

std::from_chars_result parse_general(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    const bool special = starts_with_letters(p, last, "inf") || starts_with_letters(p, last, "nan");
    const bool number =
        p != last &&
        (std::isdigit(static_cast<unsigned char>(*p)) ||
         (*p == '.' && p + 1 != last && std::isdigit(static_cast<unsigned char>(p[1]))));
    const bool hex = number && *p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X');
    if ((!special && !number) || hex) {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace engine::web
