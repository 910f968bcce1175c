// The replay program's own entry points, beside the player's (web/main.cpp): page.js calls
// these in a page opened with ?replay to run a replay script, and to read the running scene's
// nodes in a test.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/layer.h"
#include "shell/trace/node_dump.h"
#include "web/replay/web_replay.h"
#include "web/web_player.h"

extern "C" {

// The running scene's node dump (JSON, as a replay's "nodes" line holds it), for tests.
EMSCRIPTEN_KEEPALIVE const char* qw_nodes() {
    static std::string nodes;
    const engine::Engine* engine = engine::Engine::current();
    const engine::Scene* scene = engine ? engine->running_scene() : nullptr;
    nodes = scene ? desktop::describe_nodes(*scene) : std::string("[]");
    return nodes.c_str();
}

// Replays: qw_replay_start() begins one and qw_replay_resume() goes on with it; both return its
// status (0: the whole script ran) or -1 when a shot waits for pictures the browser is still
// decoding (resume once qw_pictures_pending() is 0). The trace and any error are then read with
// qw_replay_trace() and qw_replay_error().
static std::unique_ptr<web::ReplayRun> replay_run;
static web::ReplayResult last_replay;

static int replay_status(bool paused) {
    if (paused) {
        return -1;
    }
    last_replay = replay_run->result();
    replay_run.reset();
    return last_replay.status;
}

EMSCRIPTEN_KEEPALIVE int qw_replay_start(const char* script, double banner) {
    if (web::WebPlayer::current()) {
        last_replay = web::ReplayResult{1, "",
                                        "the game is running in this page; replays run "
                                        "in a page opened with ?replay"};
        return last_replay.status;
    }
    replay_run.reset();
    replay_run =
        std::make_unique<web::ReplayRun>(script ? script : "", web::page_banner_scale(banner));
    return replay_status(replay_run->resume());
}

EMSCRIPTEN_KEEPALIVE int qw_replay_resume() {
    if (!replay_run) {
        return last_replay.status;
    }
    return replay_status(replay_run->resume());
}

EMSCRIPTEN_KEEPALIVE const char* qw_replay_trace() {
    return last_replay.trace.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* qw_replay_error() {
    return last_replay.error.c_str();
}
}
