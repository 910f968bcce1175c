// Replay scripts in the page, on the web backend: the same script language, trace lines and
// node dumps as `quillora replay`, so a browser run can be compared with a native one line by
// line. Shots are drawn on a 768 × 1024 canvas off the page and kept by the page as PNG data
// (Module.quilloraShots), with the host's notes and the simulated banner drawn in as natively.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace web {

struct ReplayResult {
    int status = 0;     // 0 when the whole script ran
    std::string trace;  // JSON lines, as far as the script got
    std::string error;  // "line N: ..." when status is not 0
};

// A replay of `script` with a fresh store and seed 1 in language "en", as a native replay with
// --lang en does. Not while the player runs: one engine at a time.
//
// It runs in steps, because the browser decodes pictures in the background: a shot whose
// pictures are still decoding pauses the run, and the page resumes it once they are done.
class ReplayRun {
  public:
    ReplayRun(std::string_view script, std::optional<float> banner_scale);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Runs commands until the script ends or fails (false), or until a shot waits for
    // pictures still decoding (true: call again once they are).
    bool resume();
    // The trace so far, the status and any error.
    [[nodiscard]] ReplayResult result() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace web
