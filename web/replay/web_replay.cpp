/*
 * Runs a parsed replay script against a complete game session in the browser and collects its
 * trace and PNG shots. ReplayRun parses the script, creates a scratch folder and builds a Replay,
 * which owns the services, the session, the canvas and the driver. resume() feeds commands one at
 * a time to Replay::run(), which hands them to the driver and draws a picture itself when the
 * driver answers with a shot. A shot that must wait leaves the position in the script unchanged,
 * so the next resume() repeats that command.
 */
#include "web/replay/web_replay.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/headless/headless.h"
#include "engine/platform/file_store.h"
#include "engine/platform/folder_album.h"
#include "engine/stock/stock_services.h"
#include "engine/web/canvas.h"
#include "engine/web/image_store.h"
#include "engine/web/photo_drawer.h"
#include "engine/web/text_measurer.h"
#include "game/state/globals.h"
#include "shell/host/desktop_host.h"
#include "shell/replay/replay_driver.h"
#include "shell/replay/replay_presenter.h"
#include "shell/replay/replay_script.h"
#include "shell/session/console_log.h"
#include "shell/session/game_session.h"
#include "shell/session/temp_dir.h"
#include "shell/trace/trace_writer.h"
#include "shell/trace/tracing_services.h"
#include "web/web_paths.h"

namespace web {
namespace {

// The notes as the native replay draws them into its shots: pink pills with a plum rim, 60 %
// of the width, stacked down from the top centre (square corners here; the native ones are
// round). Shots are 768 × 1024 pixels, one pixel a design point.
void draw_notes(engine::web::WebCanvas& canvas, const std::vector<std::string>& texts) {
    constexpr float kWidth = engine::kDesignSize.width, kHeight = engine::kDesignSize.height;
    // Rounds a length that is not negative to the nearest whole pixel: 768 × 0.6 = 460.8 gives
    // 461, and 1024 × 0.05 = 51.2 gives 51.
    const auto scaled = [](float length, double fraction) {
        return static_cast<float>(static_cast<int>(length * fraction + 0.5));
    };
    const float width = scaled(kWidth, 0.6);
    const float height = std::max(20.0f, scaled(kHeight, 0.05));
    // Dividing as integers keeps the edges on whole pixels: a height of 51 gives a gap of 10 and a
    // rim of 4, and a width of 461 gives a left edge of 153.
    const float gap = std::max(4.0f, static_cast<float>(static_cast<int>(height) / 5));
    const float rim = std::max(2.0f, static_cast<float>(static_cast<int>(height) / 12));
    const float left = static_cast<float>(static_cast<int>(kWidth - width) / 2);
    float top = scaled(kHeight, 0.015);
    engine::TextStyle style;
    style.size = std::max(10.0f, static_cast<float>(static_cast<int>(height) / 2));
    style.color = {90, 31, 74};
    for (const std::string& text : texts) {
        // y runs upwards from the bottom, so a distance from the top is turned round: the first
        // note's lower edge is at 1024 - 15 - 51 = 958, the second's, 61 further down, at 897.
        const engine::Transform at = engine::Transform::translation(left, kHeight - top - height);
        canvas.draw_rect(at, {width, height}, {200, 75, 158, 255});
        // The paler rectangle covers all but the rim of the darker one, so it has to be drawn
        // second.
        canvas.draw_rect(engine::Transform::translation(left + rim, kHeight - top - height + rim),
                         {width - 2 * rim, height - 2 * rim}, {255, 240, 248, 255});
        canvas.draw_text(text, style, at, {width, height}, 255);
        top += height + gap;
    }
}

// A shot waits for pictures still decoding at most this many times (new ones may be asked for
// by the drawing that waits).
constexpr int kMostShotWaits = 4;

// Every service of a replay, wrapped so that the trace sees what the game does with them.
class Replay {
  public:
    // The album's callback reads photos_ when it is called, not here, so it can be handed over
    // while photos_ is still empty; the body fills photos_ before launch() starts the game.
    Replay(const std::filesystem::path& data_dir, desktop::TraceWriter& trace,
           std::optional<float> banner_scale)
        : console_(std::cerr, false),
          log_(console_, trace),
          sound_(recording_, trace),
          file_store_(data_dir / engine::kStoreFileName),
          store_(file_store_, trace),
          desktop_host_(
              desktop::DesktopHostOptions{desktop::HostMode::replay, globals::AppActivityClassName,
                                          banner_scale, engine::AssetRoots(asset_setup().roots)},
              presenter_, log_),
          host_(desktop_host_, trace),
          random_(1),
          device_("en"),
          // A replay offers no photo outside the page: the album has no sharer.
          album_(data_dir / "album",
                 [this](std::span<const engine::Node* const> subject, engine::Rect frame,
                        const std::filesystem::path& file,
                        std::string& error) { return photos_->draw(subject, frame, file, error); }),
          traced_album_(album_, trace),
          session_(engine::Services{&sound_, &store_, &host_, &log_, &random_, &device_, &text_,
                                    &traced_album_},
                   asset_setup()),
          canvas_(session_.engine().textures(), engine::web::CanvasTarget::replay),
          driver_(session_, trace, desktop_host_) {
        // Photos use the pictures the shots have had decoded.
        photos_.emplace(canvas_, session_.engine().textures());
        // Clock and language are in place before launch(), so whatever the launch asks of the host
        // already gets the replay's values.
        desktop_host_.set_clock(desktop::replay_clock);
        desktop_host_.set_language(desktop::game_language);
        session_.launch();
    }

    enum class Outcome { done, failed, waiting };

    // Runs one command; `failed` (with `error` set) when the replay must stop there, `waiting`
    // when a shot waits for pictures the browser is still decoding (run it again later).
    Outcome run(const desktop::ReplayCommand& command, std::string& error) {
        switch (driver_.run(command, error)) {
            case desktop::ReplayDriver::Outcome::done:
                return Outcome::done;
            case desktop::ReplayDriver::Outcome::failed:
                return Outcome::failed;
            case desktop::ReplayDriver::Outcome::shot:
                break;
        }
        engine::Engine& engine = session_.engine();
        // The scene is drawn before pending pictures are counted, because drawing may itself ask
        // for new ones. When the shot has to wait, this frame is not kept and the next try draws
        // it afresh.
        canvas_.begin_frame(engine.win_size());
        engine.draw(canvas_);
        draw_overlays();
        // After four waits the fifth try takes the snapshot even with pictures still pending, so a
        // picture that never finishes cannot hold up the script for ever.
        if (engine::web::ImageStore::pending() > 0 && shot_waits_ < kMostShotWaits) {
            ++shot_waits_;
            return Outcome::waiting;
        }
        shot_waits_ = 0;
        canvas_.snapshot(command.name.ends_with(".png") ? command.name : command.name + ".png");
        return Outcome::done;
    }

  private:
    void draw_overlays() {
        // A scale of 1 stands for no strip: the banner is hidden or the replay was given no scale.
        const float banner = desktop_host_.banner_shown() && desktop_host_.banner_scale()
                                 ? *desktop_host_.banner_scale()
                                 : 1.0f;
        if (banner < 1.0f) {
            const engine::Size design = engine::kDesignSize;
            // With a scale of 0.9, 1024 × 0.9 = 921.6 rounds to 922 and leaves a strip of 102
            // along the bottom; its text size is then capped at 31.
            const float strip =
                design.height - static_cast<float>(static_cast<int>(design.height * banner + 0.5));
            canvas_.draw_rect(engine::Transform{}, {design.width, strip}, {40, 40, 48, 255});
            engine::TextStyle style;
            style.size = std::max(10.0f, std::min(strip / 2, 31.0f));
            style.color = {255, 230, 120};
            canvas_.draw_text("Banner advert", style, engine::Transform{}, {design.width, strip},
                              255);
        }
        draw_notes(canvas_, presenter_.showing());
    }

    // Members are built in this order and destroyed in reverse. Each wrapper follows what it
    // wraps, and the session follows the services it is given, so keep the order when adding one.
    desktop::ConsoleLog console_;
    desktop::TracingLogSink log_;
    engine::headless::RecordingSoundPlayer recording_;
    desktop::TracingSoundPlayer sound_;
    engine::FileStore file_store_;
    desktop::TracingStore store_;
    desktop::ReplayPresenter presenter_;
    desktop::DesktopHost desktop_host_;
    desktop::TracingHost host_;
    engine::SeededRandom random_;
    engine::FixedDevice device_;
    engine::web::WebTextMeasurer text_;
    engine::FolderAlbum album_;
    desktop::TracingAlbum traced_album_;
    desktop::GameSession session_;
    engine::web::WebCanvas canvas_;
    std::optional<engine::web::PhotoDrawer> photos_;
    desktop::ReplayDriver driver_;
    int shot_waits_ = 0;
};

}  // namespace

// The replay is declared last so that it is destroyed first, while the trace, the stream behind it
// and the scratch folder with the store still exist.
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
    // Status 2 marks a fault in the script, 1 a scratch folder that could not be made. Either way
    // no Replay is built, so resume() returns false at once and result() carries the error.
    if (s.script.error) {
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
    s.trace.set_clock(desktop::replay_clock);
    s.replay = std::make_unique<Replay>(s.scratch->path(), s.trace, banner_scale);
}

// Defaulted here because State is complete only in this file, and unique_ptr needs the complete
// type to delete it.
ReplayRun::~ReplayRun() = default;

bool ReplayRun::resume() {
    State& s = *state_;
    // Also true once a run has ended, so a further call does nothing.
    if (!s.replay) {
        return false;
    }
    std::string error;
    while (s.next < s.script.commands.size()) {
        const desktop::ReplayCommand& command = s.script.commands[s.next];
        const Replay::Outcome outcome = s.replay->run(command, error);
        if (outcome == Replay::Outcome::waiting) {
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
    return false;
}

// Copies the trace out of the stream at each call; it is complete only after resume() has returned
// false, as tearing down the Replay can still add lines.
ReplayResult ReplayRun::result() const {
    ReplayResult out = state_->result;
    out.trace = state_->out.str();
    return out;
}

}  // namespace web
