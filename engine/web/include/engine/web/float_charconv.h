// Floating-point std::to_chars and std::from_chars for toolchains whose C++ library lacks them
// (Emscripten 3.1.6's libc++ declares only the integer forms). The web build includes this
// header in every source, so the engine, the game and the trace code compile unchanged there.
//
// The results follow the standard's plain form: to_chars writes the shortest text that reads
// back as the same value of its own type (float or double), in fixed or scientific notation,
// whichever is shorter (fixed on a tie); from_chars takes the general format (no leading space
// or '+', no hex prefix) and rounds once, straight to the asked type.
#pragma once

#include <charconv>
#include <system_error>

namespace engine::web {

[[nodiscard]] std::to_chars_result format_shortest(char* first, char* last, double value);
[[nodiscard]] std::to_chars_result format_shortest(char* first, char* last, float value);
[[nodiscard]] std::from_chars_result parse_general(const char* first, const char* last,
                                                   double& value);
[[nodiscard]] std::from_chars_result parse_general(const char* first, const char* last,
                                                   float& value);

}  // namespace engine::web

#if defined(__EMSCRIPTEN__)
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
    return engine::web::format_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::web::format_shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::web::parse_general(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return engine::web::parse_general(first, last, value);
}

}  // namespace std
#endif
