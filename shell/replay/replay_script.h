// Replay scripts: one command a line, '#' starts a comment, points in design points (768 × 1024,
// origin bottom-left).
//
//   wait SECONDS            frames covering the time (rounded to the nearest frame)
//   frames N
//   tap X Y                 touch began, one frame, touch ended, one frame
//   down X Y / move X Y / up X Y    one touch phase, then one frame
//   drag X1 Y1 X2 Y2 STEPS  began at the first point, STEPS moves to the second, ended there
//   slide X1 Y1 X2 Y2 STEPS the moves of a drag alone, of the touch a down began (a slide with
//                           no down before it, or after the touch ended, is refused)
//   tap-image NAME          taps the centre of the top-most shown node showing image NAME
//   key back                the back key, then one frame
//   background / foreground the application's lifecycle calls
//   shot NAME               NAME.png of the current frame into the shots folder
//   nodes                   the running scene into the trace
//   together ... end        the taps, touch phases, image taps and keys between the two lines
//                           all arrive in one frame, run at `end` (as the window player
//                           delivers everything pending before it steps); nothing else may
//                           stand inside, and blocks do not nest
//
// A NAME holding spaces is written in double quotes. Parsing is a pure function that never
// throws and keeps every quantity bounded, so a hostile script costs little.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace desktop {

struct ReplayCommand {
    enum class Kind {
        wait,
        frames,
        tap,
        down,
        move,
        up,
        drag,
        slide,
        tap_image,
        key_back,
        background,
        foreground,
        shot,
        nodes,
        together,
        end,
    };
    Kind kind = Kind::frames;
    int line = 0;
    int frames = 0;     // wait (converted), frames
    int steps = 0;      // drag, slide
    engine::Vec2 from;  // tap, down, move, up, drag, slide
    engine::Vec2 to;    // drag, slide
    std::string name;   // tap-image, shot
    bool operator==(const ReplayCommand&) const = default;
};

struct ReplayScriptError {
    int line = 0;
    std::string message;
};

struct ReplayScript {
    std::vector<ReplayCommand> commands;
    std::optional<ReplayScriptError> error;  // the first bad line; commands are then empty
};

// The point of move `i` (1..steps) of a drag or a slide: an even step along the line from
// `from` to `to`, the last one on `to`.
[[nodiscard]] engine::Vec2 path_point(const ReplayCommand& command, int i);

// Limits that keep a script's cost bounded.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr int kMaxFrames = 216000;  // an hour at 60 frames per second
inline constexpr int kMaxDragSteps = 10000;
inline constexpr float kMaxCoordinate = 100000;
inline constexpr double kReplayFrameInterval = 1.0 / 60.0;

[[nodiscard]] ReplayScript parse_replay_script(std::string_view text);

// A screenshot name is a plain file name: not empty, no '/', '\\' or "..", no control bytes.
[[nodiscard]] bool is_plain_file_name(std::string_view name);

}  // namespace desktop
