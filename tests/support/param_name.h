// Readable names for the cases of parameterised tests: a test name may hold only letters,
// digits and underscores, and must be unique within its suite.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The case's number, then the words (runs of letters and digits) of `text` joined by
// underscores, as many whole words as fit in 40 characters; a minus sign before a digit is the
// word "minus". Case 3 of "--banner-scale -0.5" is "3_banner_scale_minus_0_5". The number
// keeps apart texts that differ only in punctuation.
[[nodiscard]] inline std::string param_name(std::size_t index, std::string_view text) {
    constexpr std::size_t kLongest = 40;
    const auto is_letter_or_digit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string name = std::to_string(index);
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view word;
        if (text[i] == '-' && i + 1 < text.size() && is_digit(text[i + 1]) &&
            (i == 0 || !is_letter_or_digit(text[i - 1]))) {
            word = "minus";
            ++i;
        } else if (is_letter_or_digit(text[i])) {
            const std::size_t start = i;
            while (i < text.size() && is_letter_or_digit(text[i])) {
                ++i;
            }
            word = text.substr(start, i - start);
        } else {
            ++i;
            continue;
        }
        if (name.size() + 1 + word.size() > kLongest) {
            break;
        }
        name += '_';
        name += word;
    }
    return name;
}
