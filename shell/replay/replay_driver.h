// Plays a replay script's commands into a game session: the frames, touches, keys, together
// blocks, lifecycle calls and node dumps, with the scene changes and the dispatcher's switches
// written to the trace. The native and the browser replays both run their scripts through it,
// so both feed the game the same frames; each takes its own shots.
//
// As in the window, a lifted touch tells the host that the next frame answers a tap, so that a
// more-games call from a button shows its note as the other links out do.
#pragma once

#include <string>

#include "engine/events.h"
#include "engine/geometry.h"
#include "shell/host/desktop_host.h"
#include "shell/replay/replay_script.h"
#include "shell/session/game_session.h"
#include "shell/trace/trace_writer.h"

namespace desktop {

class ReplayDriver {
  public:
    // Starts tracing the session's scenes and dispatcher; launches nothing. `host` is the
    // session's.
    ReplayDriver(GameSession& session, TraceWriter& trace, DesktopHost& host);

    enum class Outcome {
        done,    // the command ran
        failed,  // the replay must stop here; `error` says why
        shot,    // a shot: the caller draws and keeps the frame
    };
    Outcome run(const ReplayCommand& command, std::string& error);

  private:
    // One frame; the taps lifted before it have been answered after it.
    void step();
    void frames(int count);
    // Queues one touch phase at a design point and runs the frame that delivers it.
    void touch(engine::TouchPhase phase, engine::Vec2 design);
    // Runs the frame that delivers the queued input, unless a together block gathers it.
    void deliver();
    void drag(const ReplayCommand& command);
    // The moves of a drag, without its down and up.
    void slide(const ReplayCommand& command);

    GameSession& session_;
    TraceWriter& trace_;
    DesktopHost& host_;
    bool together_ = false;
};

}  // namespace desktop
