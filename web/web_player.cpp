#include "web/web_player.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/frame_recorder.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "engine/stock/stock_services.h"
#include "engine/web/canvas.h"
#include "engine/web/device.h"
#include "engine/web/image_store.h"
#include "engine/web/local_store.h"
#include "engine/web/photo_drawer.h"
#include "engine/web/sound_player.h"
#include "engine/web/text_measurer.h"
#include "game/state/globals.h"
#include "shell/clock/frame_clock.h"
#include "shell/clock/frame_stats.h"
#include "shell/host/desktop_host.h"
#include "shell/session/console_log.h"
#include "shell/session/game_session.h"
#include "web/page_presenter.h"
#include "web/web_album.h"
#include "web/web_paths.h"

namespace web {
namespace {

// Longest stretch of real time one animation frame may hand the game.
constexpr double kMaxElapsedSeconds = 0.25;
// Longest the page keeps showing the last picture while the browser decodes the new screen's
// pictures (the game steps on meanwhile); after that it draws without the missing ones.
constexpr double kMaxPictureWaitMs = 400;

// A plain function without captures, handed to the host as its clock; it reads 0 until an engine
// exists.
double engine_time() {
    const engine::Engine* engine = engine::Engine::current();
    return engine ? engine->time() : 0.0;
}

// The screen is taken to be the first child of the running scene, and its class name serves as the
// label in the frame reports.
std::string screen_name(const engine::Engine& engine) {
    const engine::Scene* scene = engine.running_scene();
    if (!scene || scene->children().empty()) {
        return "(no screen)";
    }
    return std::string(scene->children().front()->class_name());
}

// Everything the page's game needs, in construction order; members are destroyed in reverse, so
// the engine goes before the services it uses.
class Player : public WebPlayer {
  public:
    explicit Player(const PlayerOptions& options)
        // Lines through C stdio: a stream would bring the C++ locale into the page's program.
        : log_(
              [](std::string_view line) {
                  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
              },
              options.verbose),
          random_(static_cast<std::uint32_t>(emscripten_get_now())),
          presenter_(random_, [this] { leave(); }),
          host_(desktop::DesktopHostOptions{desktop::HostMode::play, globals::AppActivityClassName,
                                            options.banner_scale,
                                            engine::AssetRoots(asset_setup().roots)},
                presenter_, log_),
          roots_(asset_setup().roots),
          sound_(roots_),
          album_([this](std::span<const engine::Node* const> subject, engine::Rect frame,
                        const std::filesystem::path& file,
                        std::string& error) { return photos_->draw(subject, frame, file, error); },
                 [this](const std::string& name, const std::filesystem::path& file) {
                     // Offered from the gate's answer, which the browser counts as the
                     // player's own act, as its share sheet and downloads want.
                     host_.share_photo([name, file] { IndexedAlbum::offer(name, file); });
                 }),
          session_(engine::Services{&sound_, &store_, &host_, &log_, &random_, &device_, &text_,
                                    &album_},
                   asset_setup()),
          canvas_(session_.engine().textures(), engine::web::CanvasTarget::page),
          clock_(1.0 / 60.0, kMaxElapsedSeconds) {
        // Photos use the pictures the page has had decoded.
        photos_.emplace(canvas_, session_.engine().textures());
        host_.set_clock(engine_time);
        host_.set_language(desktop::game_language);
        session_.launch();
        Application& app = session_.app();
        input_ = std::make_unique<engine::web::PointerInput>(
            session_.engine(),
            engine::web::Lifecycle{[&app] {
                                       engine::web::WebSoundPlayer::set_hidden(true);
                                       app.applicationDidEnterBackground();
                                   },
                                   [&app, this] {
                                       clock_.reset();
                                       last_ = 0;
                                       frames_.redraw_all();
                                       engine::web::WebSoundPlayer::set_hidden(false);
                                       app.applicationWillEnterForeground();
                                   }});
        screen_ = screen_name(session_.engine());
    }

    engine::web::PointerInput& input() override { return *input_; }
    void set_answering_tap(bool answering) override { host_.set_answering_tap(answering); }

    void resize(float css_width, float css_height) override {
        if (css_width > 0 && css_height > 0) {
            session_.engine().set_frame_size({css_width, css_height});
        }
        // The page cleared the canvas when it set its size.
        frames_.redraw_all();
    }

    void redraw() override { frames_.redraw_all(); }

    void gate_answer(const std::string& typed) override { presenter_.gate_answer(typed); }
    void gate_cancel() override { presenter_.gate_cancel(); }
    void exit_answer(bool leave) override { presenter_.exit_answer(leave); }

    std::string frame_report() override {
        return screen_ + ": steps " + step_stats_.summary() + "; drawing " + draw_stats_.summary() +
               "; presented: " + std::to_string(frames_.presented() - presented_before_);
    }

    // One animation frame: the game steps that are due, then the drawing.
    void frame() {
        if (left_ || input_->in_background()) {
            return;
        }
        engine::Engine& engine = session_.engine();
        const double now = emscripten_get_now();
        const int frames = clock_.advance(last_ > 0 ? (now - last_) / 1000.0 : 0.0);
        last_ = now;
        if (frames == 0 && !first_frame_) {
            return;
        }
        // The music is rendered once the first frame is on the screen.
        if (!first_frame_) {
            sound_.poll();
        }
        const double step_start = emscripten_get_now();
        for (int i = 0; i < frames; ++i) {
            engine.step();
            host_.set_answering_tap(false);
        }
        const double draw_start = emscripten_get_now();
        if (frames > 0) {
            step_stats_.add((draw_start - step_start) / frames);
        }
        if (waiting_for_pictures(draw_start)) {
            return;
        }
        // Pictures still decoding show as they arrive, with no change of the scene.
        if (drawn_while_decoding_) {
            frames_.redraw_all();
        }
        const engine::FrameChange change = frames_.record(engine);
        // A frame that looks as the last one is not drawn: the browser shows the canvas as it is.
        if (change.changed) {
            canvas_.draw_changes(engine.win_size(), frames_.frame(), change);
            frames_.drawn();
            drawn_while_decoding_ = engine::web::ImageStore::pending() > 0;
        }
        const double draw_end = emscripten_get_now();
        if (first_frame_) {
            first_frame_ = false;
            log_.write(engine::LogLevel::info, "web",
                       "first frame drawn " + std::to_string(static_cast<int>(draw_end + 0.5)) +
                           " ms after the page started loading");
            // The page waits for this frame to start what may come later (the offline copy).
            EM_ASM(
                {
                    Module['quilloraFirstFrameMs'] = $0;
                    if (Module['quilloraFirstFrame'])
                        Module['quilloraFirstFrame']();
                },
                draw_end);
        }
        if (!banner_shown_ && host_.banner_shown() && host_.banner_scale()) {
            banner_shown_ = true;
            EM_ASM({ Module['quilloraPage'].banner($0); }, *host_.banner_scale());
        }
        if (std::string showing = screen_name(engine); showing != screen_) {
            report_frame_times();
            screen_ = std::move(showing);
            // A frame drawn now is the new screen's.
            presented_before_ = frames_.presented() - (change.changed ? 1 : 0);
        }
        draw_stats_.add(draw_end - draw_start);
    }

  private:
    // True while pictures the game has asked for are still decoding, for at most
    // kMaxPictureWaitMs at a time.
    bool waiting_for_pictures(double now) {
        canvas_.images().prepare_new();
        if (engine::web::ImageStore::pending() == 0) {
            decoding_since_ = 0;
            return false;
        }
        // Notes when the wait began; 0 means no wait is running. A wait begun at 1000 ms holds
        // drawing back until 1400 ms. After that the start time stays set, so frames keep drawing
        // until nothing is pending, and the next wait gets a full allowance.
        if (decoding_since_ == 0) {
            decoding_since_ = now;
        }
        return now - decoding_since_ < kMaxPictureWaitMs;
    }

    void report_frame_times() {
        // A screen that was never drawn gets no log line, but its step times are still cleared so
        // they do not leak into the next screen's figures.
        if (!draw_stats_.empty()) {
            log_.write(engine::LogLevel::info, "web", "frame time on " + frame_report());
        }
        step_stats_.clear();
        draw_stats_.clear();
    }

    void leave() {
        // Nothing sets this back, so frame() returns at once from here on; the Player itself stays
        // alive.
        left_ = true;
        EM_ASM({ Module['quilloraPage'].left(); });
    }

    desktop::ConsoleLog log_;
    engine::SeededRandom random_;
    engine::web::BrowserDevice device_;
    PagePresenter presenter_;
    desktop::DesktopHost host_;
    engine::web::LocalStore store_;
    engine::AssetRoots roots_;
    engine::web::WebTextMeasurer text_;
    engine::web::WebSoundPlayer sound_;
    IndexedAlbum album_;
    desktop::GameSession session_;
    engine::web::WebCanvas canvas_;
    std::optional<engine::web::PhotoDrawer> photos_;
    std::unique_ptr<engine::web::PointerInput> input_;
    desktop::FixedStepClock clock_;
    desktop::FrameStats step_stats_;
    desktop::FrameStats draw_stats_;
    engine::FrameRecorder frames_;
    std::uint64_t presented_before_ = 0;  // frames presented before the screen showing now
    bool drawn_while_decoding_ = false;
    std::string screen_;
    double last_ = 0;
    double decoding_since_ = 0;
    bool first_frame_ = true;
    bool left_ = false;
    bool banner_shown_ = false;
};

// A function-local static is created on first use, so the holder is ready whenever start() or
// current() is called.
std::unique_ptr<Player>& the_player() {
    static std::unique_ptr<Player> player;
    return player;
}

void run_frame(void* player) {
    static_cast<Player*>(player)->frame();
}

}  // namespace

// A second call returns the running player and ignores its options.
WebPlayer& WebPlayer::start(const PlayerOptions& options) {
    auto& player = the_player();
    if (!player) {
        player = std::make_unique<Player>(options);
        // A rate of 0 follows the browser's animation frames, and false makes the call return
        // instead of unwinding the caller. The raw pointer stays valid because the_player() is not
        // reset while the loop runs.
        emscripten_set_main_loop_arg(run_frame, player.get(), 0, false);
    }
    return *player;
}

WebPlayer* WebPlayer::current() {
    return the_player().get();
}

}  // namespace web
