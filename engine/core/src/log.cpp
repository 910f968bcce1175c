/*
 * Formats printf-style messages and hands each line to the current engine's log sink, or to stderr
 * while there is no engine. The variadic functions gather their arguments, let format_line() build
 * the text and pass it to write_line() with a level and a tag; warn_once() first asks the engine
 * whether its key is new.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/engine.h"

namespace engine {

namespace {

constexpr std::string_view kEngineTag = "engine";

// Formats twice: the first pass only counts characters, the second writes them. A va_list can be
// walked only once, so the counting pass works on a copy.
std::string format_line(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        return format;  // an encoding error: the raw format still says what was meant
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    // The limit includes the terminating zero, which lands on the string's own terminator: "abc"
    // has length 3 and needs a limit of 4.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void write_line(LogLevel level, std::string_view tag, const std::string& text) {
    if (Engine* engine = Engine::current()) {
        engine->log_sink().write(level, tag, text);
        return;
    }
    // A string_view need not end in a zero, so the tag is printed with an explicit length.
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(tag.size()), tag.data(), text.c_str());
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = format_line(format, args);
    va_end(args);
    write_line(LogLevel::debug, kGameLogTag, text);
}

void log_tagged(LogLevel level, std::string_view tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = format_line(format, args);
    va_end(args);
    write_line(level, tag, text);
}

void warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = format_line(format, args);
    va_end(args);
    write_line(LogLevel::warning, kEngineTag, text);
}

// The keys are remembered by the engine, so without one each call prints.
void warn_once(std::string_view key, const char* format, ...) {
    if (Engine* engine = Engine::current(); engine != nullptr && !engine->first_warning(key)) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string text = format_line(format, args);
    va_end(args);
    write_line(LogLevel::warning, kEngineTag, text);
}

}  // namespace engine
