/*
 * Plays a parsed script against a game session and turns the result into an exit status.
 * run_replay() checks the script, the assets and the run's folders in turn, then builds a Replay,
 * which launches the game, and feeds it the commands until one returns a status. Each command goes
 * through the driver; a shot comes back from it to be drawn here, offscreen. The trace is checked
 * once the commands have all run.
 */
#include "desktop/replay/replay_runner.h"

#include <fstream>
#include <system_error>

#include "desktop/host/overlay.h"
#include "desktop/shared/desktop_services.h"
#include "engine/headless/headless.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/software_target.h"
#include "engine/stock/stock_services.h"
#include "shell/replay/headless_run.h"
#include "shell/replay/replay_driver.h"
#include "shell/replay/replay_presenter.h"
#include "shell/replay/replay_script.h"
#include "shell/session/game_session.h"
#include "shell/session/temp_dir.h"
#include "shell/trace/trace_writer.h"
#include "shell/trace/tracing_services.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

// Every service of a replay, wrapped so that the trace sees what the game does with them.
class Replay {
  public:
    // Members are built in the order of their declarations, and each leans on earlier ones: the
    // tracing sound player on recording_, the services on random_ and presenter_, the session on
    // both the services and the sound, the driver on the session. Reordering the fields would pass
    // on objects not yet built. The launch waits for the body, when everything exists.
    Replay(const Options& options, std::ostream& err, const AssetSetup& assets,
           const std::optional<fs::path>& data_dir, TraceWriter& trace, fs::path shots_dir)
        : err_(err),
          shots_dir_(std::move(shots_dir)),
          sound_(recording_, trace),
          random_(options.seed ? *options.seed : 1),
          services_(options, err, assets, data_dir, random_, presenter_,
                    DesktopServicesOptions{.mode = HostMode::replay, .trace = &trace}),
          session_(services_.services(sound_), assets),
          driver_(session_, trace, services_.host()) {
        session_.launch();
    }

    // Runs one command; returns an exit status when the replay must stop there.
    std::optional<int> run(const ReplayCommand& command, const std::string& where) {
        // A command that fails is treated as a bad script, while a shot that cannot be made is an
        // output failure with status 1. Nullopt means the next command may run.
        std::string error;
        switch (driver_.run(command, error)) {
            case ReplayDriver::Outcome::done:
                break;
            case ReplayDriver::Outcome::failed:
                err_ << where << ": " << error << '\n';
                return kUsageError;
            case ReplayDriver::Outcome::shot:
                if (!shot(command.name, error)) {
                    err_ << where << ": " << error << '\n';
                    return 1;
                }
                break;
        }
        return std::nullopt;
    }

  private:
    bool shot(const std::string& name, std::string& error) {
        engine::Engine& engine = session_.engine();
        // The first shot makes the target, the pictures and the canvas, and later shots reuse
        // them; a script without shots never pays for them. The canvas comes last because it takes
        // the target's renderer and the pictures.
        if (!target_) {
            target_ = engine::sdl::SoftwareTarget::create(error);
            if (!target_) {
                return false;
            }
            pictures_ = std::make_unique<engine::sdl::Pictures>(
                services_.fonts(), engine.textures(), engine::sdl::Pictures::default_workers(),
                engine::sdl::PictureCache::default_dir());
            canvas_ = std::make_unique<engine::sdl::SdlCanvas>(
                target_->renderer(), services_.fonts(), engine.textures(), pictures_.get());
        }
        canvas_->begin_frame(engine.win_size());
        engine.draw(*canvas_);
        const OutputSize output{target_->width(), target_->height()};
        DesktopHost& host = services_.host();
        // A scale of 1 stands for no strip, and is also used when the banner is hidden or has no
        // scale. A shown banner at 0.9 is drawn; one at 1.0 is not.
        const float banner =
            host.banner_shown() && host.banner_scale() ? *host.banner_scale() : 1.0f;
        if (banner < 1.0f) {
            draw_banner(*canvas_, output, banner);
        }
        draw_toasts(*canvas_, target_->renderer(), output, presenter_.showing(),
                    host.words().language());
        // SDL may queue draw calls; presenting carries them out before the picture is saved.
        SDL_RenderPresent(target_->renderer());
        std::error_code code;
        // With an error_code this does not throw, and a folder that already exists is no error.
        // The shot's result is that of save_png alone.
        fs::create_directories(shots_dir_, code);
        // "menu" is saved as "menu.png" and "menu.png" keeps its name. The test minds case, so
        // "menu.PNG" becomes "menu.PNG.png".
        const std::string file_name = name.ends_with(".png") ? name : name + ".png";
        return target_->save_png(shots_dir_ / file_name, error);
    }

    std::ostream& err_;
    fs::path shots_dir_;
    engine::headless::RecordingSoundPlayer recording_;
    TracingSoundPlayer sound_;
    ReplayPresenter presenter_;
    engine::SeededRandom random_;
    DesktopServices services_;
    GameSession session_;
    // Null until the first shot. The canvas is declared after the two objects it draws with, so it
    // is destroyed before them.
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
    std::unique_ptr<engine::sdl::Pictures> pictures_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    ReplayDriver driver_;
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
    const auto run = prepare_headless_run(options, options.trace, "quillora-replay", err, error);
    if (!run) {
        err << "quillora: " << error << '\n';
        return 1;
    }
    TraceWriter* trace = run->trace.get();
    // Set before the Replay is built, because its constructor already launches the game and that
    // can write to the trace.
    trace->set_clock(replay_clock);

    // Declared after `run`, which owns the trace, so the game is gone before the trace is. Without
    // a shots folder the pictures go to the current directory.
    Replay replay(options, err, *assets, run->data_dir, *trace, options.shots.value_or("."));
    for (const ReplayCommand& command : script.commands) {
        const std::string where = script_name + ":" + std::to_string(command.line);
        if (const auto status = replay.run(command, where)) {
            return *status;
        }
    }
    // Asked only when the user named a trace. A command that stopped the run has already returned
    // its own status, which takes precedence over this one.
    if (options.trace && !trace->good()) {
        err << "quillora: the trace " << options.trace->string() << " could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace desktop
