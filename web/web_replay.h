// Replay scripts in the page, on the web backend: the same script language, trace lines and
// node dumps as `quillora replay`, so a browser run can be compared with a native one line by
// line. Shots are drawn on a 768 × 1024 canvas off the page and kept by the page as PNG data
// (Module.quilloraShots); the host's notes are traced but not drawn into them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web {

struct ReplayResult {
    int status = 0;     // 0 when the whole script ran
    std::string trace;  // JSON lines, as far as the script got
    std::string error;  // "line N: ..." when status is not 0
};

// Runs `script` with a fresh store and seed 1 in language "en", as a native replay with
// --lang en does. Not while the player runs: one engine at a time.
[[nodiscard]] ReplayResult run_replay(std::string_view script,
                                      std::optional<float> banner_scale = std::nullopt);

}  // namespace web
