/*
 * Plays a parsed replay script against a complete game session built on web drawing and recording
 * or tracing services, and collects a text trace of what happened. The constructor of ReplayRun
 * parses the script and starts the session; resume() then feeds commands one by one to
 * Replay::run, which steps the engine, queues input, draws shots or writes node dumps. A shot may
 * ask for a pause while pictures decode, in which case resume() returns true and has to be called
 * again. Once it returns false the session has been torn down and result() gives the status, the
 * error and the full trace. Time comes from the engine's own clock.
 */
#include "web/web_replay.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "desktop/host/desktop_host.h"
#include "desktop/host/toasts.h"
#include "desktop/replay/replay_script.h"
#include "desktop/shared/console_log.h"
#include "desktop/shared/game_session.h"
#include "desktop/shared/node_dump.h"
#include "desktop/shared/temp_dir.h"
#include "desktop/shared/trace_writer.h"
#include "desktop/shared/tracing_services.h"
#include "engine/headless/harness.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "engine/platform/file_store.h"
#include "engine/web/canvas.h"
#include "engine/web/image_store.h"
#include "engine/web/text_measurer.h"
#include "game/app/globals.h"
#include "web/web_paths.h"

namespace web {
namespace {

using Kind = desktop::ReplayCommand::Kind;

// Falls back to 0 when there is no engine, because the trace gets this clock before the session
// that owns the engine is built.
double engine_time() {
    const engine::Engine* engine = engine::Engine::current();
    return engine ? engine->time() : 0.0;
}

// Nothing asks in a replay: the host only shows its notes, timed in game time.
class ReplayPresenter : public desktop::HostPresenter {
  public:
    void toast(std::string text) override { toasts_.add(std::move(text), engine_time()); }
    // The callback is dropped without being called, so whatever the game put behind the gate does
    // not run in a replay.
    void ask_parental_gate(std::string, std::function<void()>) override {}
    void ask_exit() override {}

    [[nodiscard]] std::vector<std::string> showing() const {
        return toasts_.showing(engine_time());
    }

  private:
    desktop::Toasts toasts_;
};

// The notes as the native replay draws them into its shots: dark boxes, 70 % of the width,
// stacked upwards from just above the bottom (or the banner). Shots are 768 × 1024 pixels, one
// pixel a design point.
void draw_notes(engine::web::WebCanvas& canvas, const std::vector<std::string>& texts,
                float banner_scale) {
    constexpr float kWidth = 768, kHeight = 1024;
    // Rounds to whole pixels, halves up, for lengths that are not negative: 768 × 0.7 = 537.6
    // gives 538, and 1024 × 0.055 = 56.32 gives 56.
    const auto scaled = [](float length, double fraction) {
        return static_cast<float>(static_cast<int>(length * fraction + 0.5));
    };
    const float width = scaled(kWidth, 0.7);
    const float height = std::max(20.0f, scaled(kHeight, 0.055));
    const float gap = std::max(4.0f, static_cast<float>(static_cast<int>(height) / 5));
    // Bottom edge of the lowest box, measured down from the top of the shot. With no banner (scale
    // 1) it is 1024 - 61 = 963; with a scale of 0.9 it is 922 - 61 = 861, which keeps the boxes
    // clear of the strip.
    float bottom = scaled(kHeight, banner_scale) - scaled(kHeight, 0.06);
    engine::TextStyle style;
    style.size = std::max(10.0f, static_cast<float>(static_cast<int>(height) / 2));
    style.color = {255, 255, 255};
    // Walks the list backwards, so the last text gets the lowest box and earlier ones sit above
    // it.
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        const float left = static_cast<float>(static_cast<int>(kWidth - width) / 2);
        // Drawing coordinates grow upwards, hence the flip: a bottom of 963 puts the box 61 above
        // the lower edge. With a height of 56 and a gap of 11, the next box starts at 128.
        const engine::Transform at = engine::Transform::translation(left, kHeight - bottom);
        canvas.draw_rect(at, {width, height}, {0, 0, 0, 180});
        canvas.draw_text(*text, style, at, {width, height}, 255);
        bottom -= height + gap;
    }
}

// A shot waits for pictures still decoding at most this many times (new ones may be asked for
// by the drawing that waits).
constexpr int kMostShotWaits = 4;

// Every service of a replay, wrapped so that the trace sees what the game does with them.
class Replay {
  public:
    // The initialisers run in the order the members are declared, not as listed here. Services
    // must be declared before session_, which takes their addresses, and canvas_ after it, since
    // it uses the engine's textures; destruction then runs safely in reverse.
    Replay(const std::filesystem::path& data_dir, desktop::TraceWriter& trace,
           std::optional<float> banner_scale)
        : trace_(trace),
          console_(std::cerr, false),
          log_(console_, trace),
          sound_(recording_, trace),
          file_store_(data_dir / engine::headless::kStoreFileName),
          store_(file_store_, trace),
          desktop_host_(desktop::DesktopHostOptions{desktop::HostMode::replay,
                                                    globals::AppActivityClassName, banner_scale},
                        presenter_, log_),
          host_(desktop_host_, trace),
          random_(1),
          device_("en"),
          session_(engine::Services{&sound_, &store_, &host_, &log_, &random_, &device_, &text_},
                   asset_setup()),
          canvas_(session_.engine().textures(), engine::web::CanvasTarget::replay) {
        // The clock and both observers go in before launch(), so that they already cover what the
        // game does while starting up.
        desktop_host_.set_clock(engine_time);
        engine::Engine& engine = session_.engine();
        engine.set_scene_observer([&trace](engine::Scene& scene) {
            // A scene is traced by the class name of its first child, or by an empty name when it
            // has no children.
            const std::string_view screen = scene.children().empty()
                                                ? std::string_view()
                                                : scene.children().front()->class_name();
            trace.write(trace.event("scene").field("screen", screen));
        });
        engine.dispatcher().set_enabled_observer([&trace](bool enabled) {
            trace.write(trace.event("dispatcher").field("enabled", enabled));
        });
        session_.launch();
    }

    enum class Outcome { done, failed, waiting };

    // Runs one command; `failed` (with `error` set) when the replay must stop there, `waiting`
    // when a shot waits for pictures the browser is still decoding (run it again later).
    Outcome run(const desktop::ReplayCommand& command, std::string& error) {
        engine::Engine& engine = session_.engine();
        switch (command.kind) {
            case Kind::wait:
            case Kind::frames:
                // Steps the engine directly instead of through deliver(), so these frames run even
                // inside a together block and input queued so far goes with them.
                for (int i = 0; i < command.frames; ++i) {
                    engine.step();
                }
                break;
            case Kind::tap:
                // Outside a together block the two phases arrive in separate frames, so a tap
                // takes two.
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
                touch(engine::TouchPhase::began, command.from);
                // The moves are evenly spaced and the last lands on the target: 4 steps from x 0
                // to x 100 give 25, 50, 75 and 100. With the press and the release that is 6
                // frames. With 0 steps the loop is skipped, so nothing divides by zero.
                for (int i = 1; i <= command.steps; ++i) {
                    const float f = static_cast<float>(i) / static_cast<float>(command.steps);
                    touch(engine::TouchPhase::moved,
                          command.from + (command.to - command.from) * f);
                }
                touch(engine::TouchPhase::ended, command.to);
                break;
            case Kind::tap_image: {
                const engine::Node* node =
                    engine.running_scene()
                        ? desktop::find_shown_image(*engine.running_scene(), command.name)
                        : nullptr;
                // A missing running scene ends up here as well and fails the script just like an
                // image that is not shown.
                if (!node) {
                    error = "no shown node has the image '" + command.name + "'";
                    return Outcome::failed;
                }
                const engine::Rect box = node->world_bounding_box();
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
                // From here touches and keys are only queued; the single step at `end` delivers
                // them in one frame.
                together_ = true;
                break;
            case Kind::end:
                together_ = false;
                engine.step();
                break;
            case Kind::background:
                session_.app().applicationDidEnterBackground();
                break;
            case Kind::foreground:
                session_.app().applicationWillEnterForeground();
                break;
            case Kind::shot:
                // Each attempt redraws the whole picture without stepping the engine, so waiting
                // for the browser costs no game time and leaves the later frames of the script
                // unchanged.
                canvas_.begin_frame(engine.win_size());
                engine.draw(canvas_);
                draw_overlays();
                // The check follows the drawing because drawing can itself request pictures. After
                // four waits the fifth attempt is saved even if some are still pending, so a
                // picture that never arrives cannot stall the replay.
                if (engine::web::ImageStore::pending() > 0 && shot_waits_ < kMostShotWaits) {
                    ++shot_waits_;
                    return Outcome::waiting;
                }
                // The count belongs to one shot; the next one gets its full number of waits.
                shot_waits_ = 0;
                canvas_.snapshot(command.name.ends_with(".png") ? command.name
                                                                : command.name + ".png");
                break;
            case Kind::nodes:
                // The dump goes in unquoted as ready-made JSON, so the case without a scene has to
                // supply a valid empty array.
                trace_.write(trace_.event("nodes").raw_field(
                    "nodes", engine.running_scene()
                                 ? desktop::describe_nodes(*engine.running_scene())
                                 : std::string("[]")));
                break;
        }
        return Outcome::done;
    }

  private:
    void draw_overlays() {
        // A scale of 1 stands for no banner: nothing is drawn for it and the notes start from the
        // full height.
        const float banner = desktop_host_.banner_shown() && desktop_host_.banner_scale()
                                 ? *desktop_host_.banner_scale()
                                 : 1.0f;
        if (banner < 1.0f) {
            // Rounded the same way as in draw_notes, so the strip and the notes agree on where the
            // banner begins: a scale of 0.9 gives 1024 - 922 = 102 pixels.
            const float strip = 1024 - static_cast<float>(static_cast<int>(1024 * banner + 0.5));
            canvas_.draw_rect(engine::Transform{}, {768, strip}, {40, 40, 48, 255});
            engine::TextStyle style;
            style.size = std::max(10.0f, std::min(strip / 2, 31.0f));
            style.color = {255, 230, 120};
            canvas_.draw_text("Banner advert", style, engine::Transform{}, {768, strip}, 255);
        }
        draw_notes(canvas_, presenter_.showing(), banner);
    }

    // Queues one touch phase at a design point and runs the frame that delivers it.
    void touch(engine::TouchPhase phase, engine::Vec2 design) {
        engine::Engine& engine = session_.engine();
        // Scripts give design points while the engine queues touches in view coordinates, so the
        // conversion is made here for every touch.
        engine.queue_touch(phase, 0, engine.world_to_view(design));
        deliver();
    }

    // Runs the frame that delivers the queued input, unless a together block gathers it.
    void deliver() {
        if (!together_) {
            session_.engine().step();
        }
    }

    desktop::TraceWriter& trace_;
    desktop::ConsoleLog console_;
    desktop::TracingLogSink log_;
    engine::headless::RecordingSoundPlayer recording_;
    desktop::TracingSoundPlayer sound_;
    engine::FileStore file_store_;
    desktop::TracingStore store_;
    ReplayPresenter presenter_;
    desktop::DesktopHost desktop_host_;
    desktop::TracingHost host_;
    engine::headless::SeededRandom random_;
    engine::headless::FixedDevice device_;
    engine::web::WebTextMeasurer text_;
    desktop::GameSession session_;
    engine::web::WebCanvas canvas_;
    int shot_waits_ = 0;
    bool together_ = false;
};

}  // namespace

// Member order matters: replay comes last so that it is destroyed first, while the trace it writes
// to, the stream behind that trace and the scratch directory holding its store still exist.
struct ReplayRun::State {
    ReplayResult result;
    desktop::ReplayScript script;
    std::size_t next = 0;
    std::optional<desktop::TempDir> scratch;
    std::ostringstream out;
    desktop::TraceWriter trace{out};
    std::unique_ptr<Replay> replay;
};

ReplayRun::ReplayRun(std::string_view script, std::optional<float> banner_scale)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.script = desktop::parse_replay_script(script);
    if (s.script.error) {
        // Status 2 means the script is at fault, here or in a failing command; 1 means the scratch
        // directory could not be created. Both early returns leave replay null, which makes
        // resume() finish at once.
        s.result.status = 2;
        s.result.error =
            "line " + std::to_string(s.script.error->line) + ": " + s.script.error->message;
        return;
    }
    std::string error;
    s.scratch = desktop::TempDir::create("quillora-replay", error);
    if (!s.scratch) {
        s.result.status = 1;
        s.result.error = error;
        return;
    }
    s.trace.set_clock(engine_time);
    s.replay = std::make_unique<Replay>(s.scratch->path(), s.trace, banner_scale);
}

// Defaulted here because deleting State needs its full definition, which is only available in this
// file.
ReplayRun::~ReplayRun() = default;

bool ReplayRun::resume() {
    State& s = *state_;
    if (!s.replay) {
        return false;
    }
    std::string error;
    while (s.next < s.script.commands.size()) {
        const desktop::ReplayCommand& command = s.script.commands[s.next];
        const Replay::Outcome outcome = s.replay->run(command, error);
        if (outcome == Replay::Outcome::waiting) {
            // `next` has not moved, so the following call repeats this same shot.
            return true;
        }
        if (outcome == Replay::Outcome::failed) {
            s.result.status = 2;
            s.result.error = "line " + std::to_string(command.line) + ": " + error;
            break;
        }
        ++s.next;
    }
    // The game's last lines (leaving the scene) belong to the trace too.
    s.replay.reset();
    // With replay now null, further calls return false without running anything.
    return false;
}

// Before resume() has returned false, the trace is only partial and a status of 0 does not yet
// mean success.
ReplayResult ReplayRun::result() const {
    ReplayResult out = state_->result;
    out.trace = state_->out.str();
    return out;
}

}  // namespace web
