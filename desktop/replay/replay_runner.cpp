#include "desktop/replay/replay_runner.h"

#include <fstream>
#include <system_error>

#include "desktop/host/desktop_host.h"
#include "desktop/host/overlay.h"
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
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/software_target.h"
#include "engine/sdl/text_measurer.h"
#include "game/app/globals.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

using Kind = ReplayCommand::Kind;

// The replay's host presenter: toasts only, timed in game time, drawn into screenshots.
class ReplayPresenter : public HostPresenter {
  public:
    explicit ReplayPresenter(std::function<double()> clock) : clock_(std::move(clock)) {}

    void toast(std::string text) override { toasts_.add(std::move(text), clock_()); }
    void ask_parental_gate(std::string, std::function<void()>) override {}
    void ask_exit() override {}

    [[nodiscard]] std::vector<std::string> showing() const { return toasts_.showing(clock_()); }

  private:
    std::function<double()> clock_;
    Toasts toasts_;
};

double engine_time() {
    const engine::Engine* engine = engine::Engine::current();
    return engine ? engine->time() : 0.0;
}

// Every service of a replay, wrapped so that the trace sees what the game does with them.
class Replay {
  public:
    Replay(const Options& options, std::ostream& err, const AssetSetup& assets,
           const fs::path& data_dir, TraceWriter& trace, fs::path shots_dir)
        : err_(err),
          trace_(trace),
          shots_dir_(std::move(shots_dir)),
          console_(err, options.verbose),
          log_(console_, trace),
          sound_(recording_, trace),
          file_store_(data_dir / engine::headless::kStoreFileName),
          store_(file_store_, trace),
          presenter_(engine_time),
          desktop_host_(DesktopHostOptions{HostMode::replay, globals::AppActivityClassName,
                                           options.banner_scale},
                        presenter_, log_),
          host_(desktop_host_, trace),
          random_(options.seed ? *options.seed : 1),
          device_(resolve_language(options)),
          roots_(assets.roots),
          fonts_(roots_),
          text_(fonts_),
          session_(engine::Services{&sound_, &store_, &host_, &log_, &random_, &device_, &text_},
                   assets) {
        desktop_host_.set_clock(engine_time);
        engine::Engine& engine = session_.engine();
        engine.set_scene_observer([&trace](engine::Scene& scene) {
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

    // Runs one command; returns an exit status when the replay must stop there.
    std::optional<int> run(const ReplayCommand& command, const std::string& where) {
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
            case Kind::tap_image: {
                const engine::Node* node =
                    engine.running_scene() ? find_shown_image(*engine.running_scene(), command.name)
                                           : nullptr;
                if (!node) {
                    err_ << where << ": no shown node has the image '" << command.name << "'\n";
                    return kUsageError;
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
                if (std::string error; !shot(command.name, error)) {
                    err_ << where << ": " << error << '\n';
                    return 1;
                }
                break;
            case Kind::nodes:
                trace_.write(trace_.event("nodes").raw_field(
                    "nodes", engine.running_scene() ? describe_nodes(*engine.running_scene())
                                                    : std::string("[]")));
                break;
        }
        return std::nullopt;
    }

  private:
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            session_.engine().step();
        }
    }

    // Queues one touch phase at a design point and runs the frame that delivers it.
    void touch(engine::TouchPhase phase, engine::Vec2 design) {
        engine::Engine& engine = session_.engine();
        engine.queue_touch(phase, 0, engine.world_to_view(design));
        deliver();
    }

    // Runs the frame that delivers the queued input, unless a together block gathers it.
    void deliver() {
        if (!together_) {
            session_.engine().step();
        }
    }

    void drag(const ReplayCommand& command) {
        touch(engine::TouchPhase::began, command.from);
        for (int i = 1; i <= command.steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(command.steps);
            touch(engine::TouchPhase::moved, command.from + (command.to - command.from) * f);
        }
        touch(engine::TouchPhase::ended, command.to);
    }

    bool shot(const std::string& name, std::string& error) {
        engine::Engine& engine = session_.engine();
        if (!target_) {
            target_ = engine::sdl::SoftwareTarget::create(error);
            if (!target_) {
                return false;
            }
            pictures_ = std::make_unique<engine::sdl::Pictures>(
                fonts_, engine.textures(), engine::sdl::Pictures::default_workers(),
                engine::sdl::PictureCache::default_dir());
            canvas_ = std::make_unique<engine::sdl::SdlCanvas>(target_->renderer(), fonts_,
                                                               engine.textures(), pictures_.get());
        }
        canvas_->begin_frame(engine.win_size());
        engine.draw(*canvas_);
        const OutputSize output{target_->width(), target_->height()};
        const float banner = desktop_host_.banner_shown() && desktop_host_.banner_scale()
                                 ? *desktop_host_.banner_scale()
                                 : 1.0f;
        if (banner < 1.0f) {
            draw_banner(*canvas_, output, banner);
        }
        draw_toasts(*canvas_, output, presenter_.showing(), banner);
        SDL_RenderPresent(target_->renderer());
        std::error_code code;
        fs::create_directories(shots_dir_, code);
        const std::string file_name = name.ends_with(".png") ? name : name + ".png";
        return target_->save_png(shots_dir_ / file_name, error);
    }

    std::ostream& err_;
    TraceWriter& trace_;
    fs::path shots_dir_;
    ConsoleLog console_;
    TracingLogSink log_;
    engine::headless::RecordingSoundPlayer recording_;
    TracingSoundPlayer sound_;
    engine::FileStore file_store_;
    TracingStore store_;
    ReplayPresenter presenter_;
    DesktopHost desktop_host_;
    TracingHost host_;
    engine::headless::SeededRandom random_;
    engine::headless::FixedDevice device_;
    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
    engine::sdl::SdlTextMeasurer text_;
    GameSession session_;
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
    std::unique_ptr<engine::sdl::Pictures> pictures_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    bool together_ = false;
};

}  // namespace

int run_replay(const Options& options, std::ostream& err) {
    const std::string script_name = options.script.string();
    const auto text = engine::read_file(options.script, kMaxScriptBytes);
    if (!text) {
        err << "quillora: cannot read the replay script " << script_name << '\n';
        return kUsageError;
    }
    const ReplayScript script = parse_replay_script(*text);
    if (script.error) {
        err << script_name << ":" << script.error->line << ": " << script.error->message << '\n';
        return kUsageError;
    }

    std::string error;
    const auto assets = resolve_assets(options, error);
    if (!assets) {
        err << "quillora: " << error << '\n';
        return kUsageError;
    }
    const auto run = prepare_headless_run(options, options.trace, "quillora-replay", error);
    if (!run) {
        err << "quillora: " << error << '\n';
        return 1;
    }
    TraceWriter* trace = run->trace.get();
    trace->set_clock(engine_time);

    Replay replay(options, err, *assets, run->data_dir, *trace, options.shots.value_or("."));
    for (const ReplayCommand& command : script.commands) {
        const std::string where = script_name + ":" + std::to_string(command.line);
        if (const auto status = replay.run(command, where)) {
            return *status;
        }
    }
    if (options.trace && !trace->good()) {
        err << "quillora: the trace " << options.trace->string() << " could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace desktop
