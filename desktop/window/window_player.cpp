#include "desktop/window/window_player.h"

#include <ctime>
#include <random>

#include "desktop/host/window_prompts.h"
#include "desktop/shared/desktop_services.h"
#include "desktop/window/screenshot.h"
#include "engine/frame_recorder.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/gl_driver_warmup.h"
#include "engine/sdl/input.h"
#include "engine/sdl/music_cache.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/picture_cache_filler.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/sound_player.h"
#include "engine/sdl/window.h"
#include "engine/stock/stock_services.h"
#include "game/state/sound_files.h"
#include "shell/clock/frame_clock.h"
#include "shell/clock/frame_stats.h"
#include "shell/session/game_session.h"
#include "shell/session/paths.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Longest stretch of real time one loop turn may hand the game.
constexpr double kMaxElapsedSeconds = 0.25;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Takes the class name of the running scene's first child as the screen's name. The loop compares
// these names to notice a change of screen, so two screens of the same class in a row count as
// one.
std::string screen_name(const engine::Engine& engine) {
    const engine::Scene* scene = engine.running_scene();
    if (!scene || scene->children().empty()) {
        return "(no screen)";
    }
    return std::string(scene->children().front()->class_name());
}

// The renderer's size in pixels, which on a high-density display can be larger than the window's
// size in window units.
OutputSize output_size(SDL_Renderer* renderer) {
    OutputSize size;
    SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

// Every sound the game plays, rendered on the sound player's worker from the start.
std::vector<std::string> render_ahead() {
    std::vector<std::string> files(sound_files::kAll.begin(), sound_files::kAll.end());
    files.insert(files.end(), sound_files::kVoices.begin(), sound_files::kVoices.end());
    return files;
}

// Everything the window needs, in construction order; members are destroyed in reverse, so the
// engine goes before the services it uses.
class Player {
  public:
    Player(const Options& options, std::ostream& err, const AssetSetup& assets,
           const std::optional<std::filesystem::path>& data_dir)
        : options_(options),
          err_(err),
          random_(options.seed ? *options.seed : std::random_device{}()),
          prompts_(random_, running_engine_time),
          services_(options, err, assets, data_dir, random_, prompts_,
                    DesktopServicesOptions{.mode = HostMode::play}),
          sound_(services_.roots(),
                 engine::sdl::SoundOptions{.muted = options.mute,
                                           .render_ahead = render_ahead(),
                                           .music_cache = engine::sdl::MusicCache::default_dir()}),
          session_(services_.services(sound_), assets) {}

    // Does the slow start-up work side by side, so the order of the steps matters. On false,
    // `error` holds the reason, and the canvas and input mapper have not been made, so `run` must
    // not follow.
    bool open_window(std::string& error) {
        engine::sdl::WindowOptions window_options;
        window_options.size = options_.window;
        window_options.gl = session_.engine().gl_context_attributes();
        // The first frame is shown at once; every later one waits for the display's refresh.
        window_options.vsync = false;
        // The game's first frame is stepped before the window opens, and its pictures are made
        // on worker threads while the window and its renderer come up.
        session_.launch();
        session_.engine().step();
        // In R, G, B, A byte order: GL keeps its textures so and copies such pixels as they are,
        // where ARGB ones are reordered on every upload.
        pictures_ = std::make_unique<engine::sdl::Pictures>(
            services_.fonts(), session_.engine().textures(),
            engine::sdl::Pictures::default_workers(), engine::sdl::PictureCache::default_dir(),
            SDL_PIXELFORMAT_RGBA32);
        // The GL driver is loaded while the display connection opens. Started after the picture
        // workers, since starting a thread waits for a library that is being loaded.
        using engine::sdl::GlDriverWarmup;
        warmup_ = std::make_unique<GlDriverWarmup>(
            GlDriverWarmup::mesa_driver_files(GlDriverWarmup::this_system()));
        pictures_->prepare_new();
        window_ = engine::sdl::Window::create(window_options, error);
        if (!window_) {
            return false;
        }
        // Collects the result of the warm-up once the window is up. No driver is no error; there
        // is just no log line.
        if (const auto driver = warmup_->wait()) {
            services_.log().write(engine::LogLevel::info, "desktop",
                                  "GL driver loaded ahead: " + driver->string());
        }
        // The window's size is known only now, after the first step has already run.
        session_.engine().set_frame_size(window_->size());
        canvas_ = std::make_unique<engine::sdl::SdlCanvas>(
            window_->renderer(), services_.fonts(), session_.engine().textures(), pictures_.get());
        Application& app = session_.app();
        // The callbacks hold a reference to the application obtained from `session_`, which is
        // declared earlier and so is destroyed after the mapper.
        input_ = std::make_unique<engine::sdl::InputMapper>(
            session_.engine(),
            engine::sdl::Lifecycle{[&app] { app.applicationDidEnterBackground(); },
                                   [&app] { app.applicationWillEnterForeground(); }});
        services_.log().write(engine::LogLevel::info, "desktop",
                              "window " + std::to_string(static_cast<int>(window_->size().width)) +
                                  "x" + std::to_string(static_cast<int>(window_->size().height)) +
                                  ", renderer " + window_->renderer_name());
        return true;
    }

    void run(Clock::time_point started) {
        engine::Engine& engine = session_.engine();
        FixedStepClock clock(engine.frame_interval(), kMaxElapsedSeconds);
        Clock::time_point last = Clock::now();
        bool first_frame = true;
        std::string screen = screen_name(engine);
        while (!quit_) {
            poll_events();
            if (quit_ || prompts_.quit_requested()) {
                break;
            }
            if (input_->in_background()) {
                SDL_WaitEventTimeout(nullptr, 100);
                clock.reset();
                last = Clock::now();
                continue;
            }
            const Clock::time_point now = Clock::now();
            const int frames = clock.advance(seconds_between(last, now));
            last = now;
            // A damaged window is drawn again at once, without waiting for a step.
            if (frames == 0 && !first_frame && !window_damaged_) {
                SDL_Delay(static_cast<Uint32>(clock.until_next() * 1000.0));
                continue;
            }
            const Clock::time_point work_start = Clock::now();
            for (int i = 0; i < frames; ++i) {
                engine.step();
                services_.host().set_answering_tap(false);
            }
            sound_.poll();
            // A frame that looks as the last one did is not presented.
            const bool shown = draw();
            const Clock::time_point present_start = Clock::now();
            if (shown) {
                window_->present();
            }
            const Clock::time_point work_end = Clock::now();
            if (first_frame) {
                first_frame = false;
                window_->set_vsync(true);
                services_.log().write(engine::LogLevel::info, "desktop",
                                      "first frame drawn " +
                                          std::to_string(static_cast<int>(
                                              seconds_between(started, work_end) * 1000.0 + 0.5)) +
                                          " ms after start");
                start_filling_cache();
            }
            report_first_heard(started);
            if (std::string now_showing = screen_name(engine); now_showing != screen) {
                report_frame_times(screen, shown ? 1 : 0);
                screen = std::move(now_showing);
            }
            stats_.add(seconds_between(work_start, work_end) * 1000.0);
            present_stats_.add(seconds_between(present_start, work_end) * 1000.0);
        }
        report_frame_times(screen, 0);
    }

  private:
    // Makes the drawings no screen has shown yet into the disk cache, behind the game's frames.
    void start_filling_cache() {
        // Without a cache folder there is nowhere to put the drawings, so no filler is made.
        if (auto dir = engine::sdl::PictureCache::default_dir()) {
            filler_ = std::make_unique<engine::sdl::PictureCacheFiller>(
                session_.engine().asset_roots(), session_.engine().catalogue(), std::move(*dir));
        }
    }

    // Once: when the sound player first handed the device something to hear.
    void report_first_heard(Clock::time_point started) {
        if (first_heard_reported_) {
            return;
        }
        if (const auto heard = sound_.first_heard()) {
            first_heard_reported_ = true;
            services_.log().write(engine::LogLevel::info, "desktop",
                                  "first sound heard " +
                                      std::to_string(static_cast<int>(
                                          seconds_between(started, *heard) * 1000.0 + 0.5)) +
                                      " ms after start");
        }
    }

    void poll_events() {
        SDL_Event event;
        const engine::Size window_size = window_->size();
        const OutputSize window_units{static_cast<int>(window_size.width),
                                      static_cast<int>(window_size.height)};
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_F12 &&
                !prompts_.question_open()) {
                screenshot_due_ = true;
                continue;
            }
            if (prompts_.handle(event, window_units, output_size(window_->renderer()))) {
                continue;
            }
            // The game handles a tap in the next frame's step, which then answers it.
            if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP) {
                services_.host().set_answering_tap(true);
            }
            note_damage(engine::sdl::damage_of(event));
            if (input_->handle(event, window_->size()) == engine::sdl::EventResult::quit) {
                quit_ = true;
            }
        }
    }

    void note_damage(engine::sdl::WindowDamage damage) {
        using engine::sdl::WindowDamage;
        if (damage == WindowDamage::targets_lost) {
            canvas_->forget_kept_frame();
        } else if (damage == WindowDamage::textures_lost) {
            canvas_->forget_textures();
        }
        window_damaged_ = window_damaged_ || damage != WindowDamage::none;
    }

    // Draws the part of the game that changed since the frame last presented, and what the
    // host shows over it; false, drawing nothing, when the window would look as it does.
    bool draw() {
        engine::Engine& engine = session_.engine();
        SDL_Renderer* renderer = window_->renderer();
        const DesktopHost& host = services_.host();
        const float banner =
            host.banner_shown() && host.banner_scale() ? *host.banner_scale() : 1.0f;
        const OutputSize output = output_size(renderer);
        std::string over = prompts_.look(banner) + std::to_string(output.width) + "x" +
                           std::to_string(output.height);
        if (window_damaged_) {
            frames_.redraw_all();
        }
        const engine::FrameChange change = frames_.record(engine);
        if (!change.changed && !screenshot_due_ && over == shown_over_) {
            return false;
        }
        window_damaged_ = false;
        shown_over_ = std::move(over);
        canvas_->draw_kept_frame(engine.win_size(), frames_.frame(), change);
        frames_.drawn();
        if (screenshot_due_) {
            screenshot_due_ = false;
            save_screenshot();
        }
        prompts_.draw(*canvas_, renderer, output, banner);
        return true;
    }

    // Each way out shows a toast, and a failure does not stop the game. The full path goes to
    // `err`, while the toast gives just the file name.
    void save_screenshot() {
        const auto dir = pictures_dir(process_env());
        if (!dir) {
            prompts_.toast("No pictures folder for the screenshot");
            return;
        }
        const std::filesystem::path file = screenshot_file(*dir, std::time(nullptr));
        std::string error;
        if (!save_renderer_png(window_->renderer(), file, error)) {
            services_.log().write(engine::LogLevel::warning, "desktop",
                                  "screenshot " + file.string() + " not saved: " + error);
            prompts_.toast("Screenshot not saved");
            return;
        }
        err_ << "screenshot saved to " << file.string() << '\n';
        prompts_.toast("Saved " + file.filename().string());
    }

    // `next_screens`: of the frames presented so far, those the next screen showed.
    void report_frame_times(const std::string& screen, std::uint64_t next_screens) {
        // Present is reported apart: with a software GL it holds the rasterising.
        const std::uint64_t presented = frames_.presented() - next_screens;
        if (!stats_.empty()) {
            services_.log().write(
                engine::LogLevel::info, "desktop",
                "frame time on " + screen + ": " + stats_.summary() +
                    "; of which presenting: " + present_stats_.summary() +
                    "; presented: " + std::to_string(presented - presented_before_));
        }
        presented_before_ = presented;
        stats_.clear();
        present_stats_.clear();
    }

    const Options& options_;
    std::ostream& err_;
    engine::SeededRandom random_;
    WindowPrompts prompts_;
    DesktopServices services_;
    engine::sdl::SdlSoundPlayer sound_;
    GameSession session_;
    std::unique_ptr<engine::sdl::Pictures> pictures_;
    std::unique_ptr<engine::sdl::GlDriverWarmup> warmup_;
    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    std::unique_ptr<engine::sdl::InputMapper> input_;
    engine::FrameRecorder frames_;
    // What the host showed over the frame last presented, and the output's size then.
    std::string shown_over_;
    FrameStats stats_;
    FrameStats present_stats_;
    std::uint64_t presented_before_ = 0;  // frames presented before the screen showing now
    // Last, so that its thread stops first.
    std::unique_ptr<engine::sdl::PictureCacheFiller> filler_;
    bool quit_ = false;
    bool screenshot_due_ = false;
    bool first_heard_reported_ = false;
    bool window_damaged_ = false;
};

}  // namespace

int run_player(const Options& options, std::ostream& err, Clock::time_point started) {
    std::string error;
    const auto assets = resolve_assets(options, error);
    if (!assets) {
        err << "quillora: " << error << '\n';
        return kUsageError;
    }
    Player player(options, err, *assets, data_dir_or_memory(options, err));
    if (!player.open_window(error)) {
        err << "quillora: cannot open a window: " << error << '\n';
        return 1;
    }
    player.run(started);
    return 0;
}

}  // namespace desktop
