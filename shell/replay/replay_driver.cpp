/*
 * Turns each replay command into queued input, engine frames, lifecycle calls or a trace line.
 * Touches and the back key are queued first and then delivered by one frame, and a drag is built
 * from the same single touches. Between together and end only the queueing happens, and the frame
 * run at end delivers the whole batch.
 */
#include "shell/replay/replay_driver.h"

#include <string_view>

#include "engine/layer.h"
#include "shell/trace/node_dump.h"

namespace desktop {

using Kind = ReplayCommand::Kind;

ReplayDriver::ReplayDriver(GameSession& session, TraceWriter& trace, DesktopHost& host)
    : session_(session), trace_(trace), host_(host) {
    engine::Engine& engine = session_.engine();
    // The observers hold the trace by reference and the driver does not remove them, so the trace
    // must outlive their last call.
    engine.set_scene_observer([&trace](engine::Scene& scene) {
        // The scene is named after its first child; a scene without children gets an empty name.
        const std::string_view screen =
            scene.children().empty() ? std::string_view() : scene.children().front()->class_name();
        trace.write(trace.event("scene").field("screen", screen));
    });
    engine.dispatcher().set_enabled_observer([&trace](bool enabled) {
        trace.write(trace.event("dispatcher").field("enabled", enabled));
    });
}

ReplayDriver::Outcome ReplayDriver::run(const ReplayCommand& command, std::string& error) {
    engine::Engine& engine = session_.engine();
    switch (command.kind) {
        case Kind::wait:
        case Kind::frames:
            frames(command.frames);
            break;
        case Kind::tap:
            touch(engine::TouchPhase::began, command.from);
            touch(engine::TouchPhase::ended, command.from);
            break;
        case Kind::down:
            touch(engine::TouchPhase::began, command.from);
            break;
        case Kind::move:
            touch(engine::TouchPhase::moved, command.from);
            break;
        case Kind::up:
            touch(engine::TouchPhase::ended, command.from);
            break;
        case Kind::drag:
            drag(command);
            break;
        case Kind::slide:
            slide(command);
            break;
        case Kind::tap_image: {
            const engine::Node* node = engine.running_scene()
                                           ? find_shown_image(*engine.running_scene(), command.name)
                                           : nullptr;
            if (!node) {
                error = "no shown node has the image '" + command.name + "'";
                return Outcome::failed;
            }
            const engine::Rect box = node->world_bounding_box();
            // The centre is taken once, so the finger lifts where it touched even if the node
            // moves in the frame between.
            const engine::Vec2 centre(box.mid_x(), box.mid_y());
            touch(engine::TouchPhase::began, centre);
            touch(engine::TouchPhase::ended, centre);
            break;
        }
        case Kind::key_back:
            engine.queue_key_released(engine::kKeyBack);
            deliver();
            break;
        case Kind::together:
            together_ = true;
            break;
        case Kind::end:
            together_ = false;
            // Runs even when nothing was queued, so an empty together block still costs one frame.
            step();
            break;
        case Kind::background:
            session_.app().applicationDidEnterBackground();
            break;
        case Kind::foreground:
            session_.app().applicationWillEnterForeground();
            break;
        case Kind::shot:
            return Outcome::shot;
        case Kind::nodes:
            trace_.write(trace_.event("nodes").raw_field(
                "nodes", engine.running_scene() ? describe_nodes(*engine.running_scene())
                                                : std::string("[]")));
            break;
    }
    return Outcome::done;
}

void ReplayDriver::step() {
    session_.engine().step();
    // Cleared after the frame, so the flag covers just the frame that handles the lifted touch.
    host_.set_answering_tap(false);
}

void ReplayDriver::frames(int count) {
    for (int i = 0; i < count; ++i) {
        step();
    }
}

void ReplayDriver::touch(engine::TouchPhase phase, engine::Vec2 design) {
    engine::Engine& engine = session_.engine();
    engine.queue_touch(phase, 0, engine.world_to_view(design));
    if (phase == engine::TouchPhase::ended) {
        // Must be set before deliver, whose step clears it; inside a together block it stays set
        // until end.
        host_.set_answering_tap(true);
    }
    deliver();
}

void ReplayDriver::deliver() {
    if (!together_) {
        step();
    }
}

void ReplayDriver::drag(const ReplayCommand& command) {
    // With 3 steps this runs five frames: began, three moves, ended. The last move is already on
    // `to`, so the lift adds no jump.
    touch(engine::TouchPhase::began, command.from);
    slide(command);
    touch(engine::TouchPhase::ended, command.to);
}

void ReplayDriver::slide(const ReplayCommand& command) {
    for (int i = 1; i <= command.steps; ++i) {
        touch(engine::TouchPhase::moved, path_point(command, i));
    }
}

}  // namespace desktop
