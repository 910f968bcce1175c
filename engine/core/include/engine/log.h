// printf-style logging through the current engine's LogSink (stderr when no engine exists).
#pragma once

#include <string_view>

#include "engine/services.h"

namespace engine {

inline constexpr std::string_view kGameLogTag = "quillora";

// A debug line under the game's tag; the game's fixed texts go through here.
[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);
[[gnu::format(printf, 3, 4)]] void log_tagged(LogLevel level, std::string_view tag,
                                              const char* format, ...);
// A warning about a bad asset, file or call; play goes on.
[[gnu::format(printf, 1, 2)]] void warn(const char* format, ...);
// Like warn, but only the first time `key` is seen by the current engine.
[[gnu::format(printf, 2, 3)]] void warn_once(std::string_view key, const char* format, ...);

}  // namespace engine
