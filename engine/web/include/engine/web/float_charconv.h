// Floating-point std::to_chars and std::from_chars for toolchains whose C++ library lacks them
// (Emscripten 3.1.6's libc++ declares only the integer forms). The web build includes this
// header in every source, so the engine, the game and the trace code compile unchanged there.
//
// The results follow the standard's plain form: to_chars writes the shortest text that reads
// back as the same double, in fixed or scientific notation, whichever is shorter (fixed on a
// tie); from_chars takes the general format (no leading space or '+', no hex prefix).
#pragma once

#include <charconv>
#include <system_error>

namespace engine::web {

[[nodiscard]] std::to_chars_result format_shortest(char* first, char* last, double value);
[[nodiscard]] std::from_chars_result parse_general(const char* first, const char* last,
                                                   double& value);

}  // namespace engine::web

#if defined(__EMSCRIPTEN__)
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
    return engine::web::format_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::web::format_shortest(first, last, static_cast<double>(value));
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::web::parse_general(first, last, value);
}

}  // namespace std
#endif
