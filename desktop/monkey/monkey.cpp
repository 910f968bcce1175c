/*
 * Plays the game with seeded random input until the events run out or something is found.
 * run_monkey() draws an event, writes its commands to the script if one is wanted, and plays them
 * through MonkeyGame::run(), where input is queued and frame() steps the engine, measures it and
 * runs the watches. Observers called by the engine and the sound player leave marks, entered_ and
 * pictures_before_item_, which frame() uses up after the step. A Finding is empty while all is
 * well, and otherwise holds the message that ends the run.
 */
#include "desktop/monkey/monkey.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "desktop/monkey/crash_note.h"
#include "desktop/monkey/monkey_stats.h"
#include "desktop/monkey/monkey_watch.h"
#include "desktop/monkey/monkey_window.h"
#include "desktop/monkey/process_stats.h"
#include "desktop/shared/desktop_services.h"
#include "engine/album.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/stock/stock_services.h"
#include "game/framework/StepProgress.h"
#include "shell/replay/headless_run.h"
#include "shell/replay/replay_script_format.h"
#include "shell/session/game_session.h"
#include "shell/session/temp_dir.h"
#include "shell/trace/node_dump.h"
#include "shell/trace/trace_writer.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

using Kind = ReplayCommand::Kind;
using Finding = std::optional<std::string>;

// What visits to a screen are compared by for growth: the screen, and for the album, the
// number of photos it keeps. The album shows a card a photo, and the monkey's camera taps add
// photos up to the album's cap, so its visits are only alike with as many photos.
std::string visited_state(const engine::Engine& engine, const std::string& screen) {
    engine::PhotoAlbum* album = engine.album();
    if (screen != "Album_Screen" || album == nullptr) {
        return screen;
    }
    // With three photos this gives "Album_Screen with 3 photos", a state apart from the one with
    // four.
    return screen + " with " + std::to_string(album->photos().size()) + " photos";
}

constexpr engine::Rect kDesign{{0, 0}, engine::kDesignSize};
constexpr long kScriptMarkEvery = 100;
// The makeup table and the dress-up room play it for every item chosen, and only then.
constexpr std::string_view kItemChosenSound = "texture_change.mp3";

// The host's toasts are for eyes; the monkey has none.
class NoPresenter : public HostPresenter {
  public:
    void toast(std::string) override {}
    void ask_parental_gate(std::string, std::function<void()>, const HostWords&) override {}
    void ask_exit(const HostWords&) override {}
};

// The class name of the scene's first child stands for the screen, and a scene without children
// gives an empty name. The view is borrowed, so callers that keep the name copy it into a string.
std::string_view screen_of(const engine::Scene& scene) {
    return scene.children().empty() ? std::string_view() : scene.children().front()->class_name();
}

// A menu counts only when one of its direct children is an enabled, visible button that overlaps
// the design area. A menu whose buttons have all slid off the screen therefore takes no touch.
bool menu_takes_touch(const engine::Menu& menu) {
    if (!menu.enabled() || !menu.shown()) {
        return false;
    }
    for (const auto& child : menu.children()) {
        const auto* item = dynamic_cast<const engine::ImageButton*>(child.get());
        if (item != nullptr && item->enabled() && item->visible() &&
            item->world_bounding_box().intersects_rect(kDesign)) {
            return true;
        }
    }
    return false;
}

// True when a touch could land now: the dispatcher is on and the running scene has a touch
// listener other than a menu's, or a menu with an item that could take the touch.
bool can_take_touch(engine::Engine& engine) {
    const engine::Scene* scene = engine.running_scene();
    if (scene == nullptr || !engine.dispatcher().enabled()) {
        return false;
    }
    bool found = false;
    // The callback has no way to end the walk, so once `found` is set the remaining nodes are
    // passed over.
    for_each_in_drawing_order(*scene, [&](const engine::Node& node, int) {
        if (found || !node.running() || !engine.dispatcher().has_touch_listener(&node)) {
            return;
        }
        const auto* menu = dynamic_cast<const engine::Menu*>(&node);
        found = menu == nullptr || menu_takes_touch(*menu);
    });
    return found;
}

// The game and its services, run one command at a time with every frame measured.
class MonkeyGame {
  public:
    // The seed in options.common must be set. `trace` is kept by reference in the scene observer
    // and must outlive this object. Both observers are in place before launch(), so that the first
    // scene and its sounds are counted too.
    MonkeyGame(const MonkeyOptions& options, std::ostream& err, const AssetSetup& assets,
               const std::optional<fs::path>& data_dir, TraceWriter& trace)
        : random_(*options.common.seed),
          services_(options.common, err, assets, data_dir, random_, presenter_,
                    DesktopServicesOptions{.mode = HostMode::replay,
                                           .store_reports_to_console = true,
                                           .photo_pixels = false}),
          session_(services_.services(sound_), assets) {
        planted_fault_ = options.planted_fault;
        sound_.observer = [this](const engine::headless::RecordingSoundPlayer::Call& call) {
            if (call.kind != engine::headless::RecordingSoundPlayer::Kind::effect) {
                return;
            }
            ++effects_played_;
            if (call.file == kItemChosenSound) {
                ++peaks_of_running_screen().items_chosen;
                // The item is worn after its sound, within the frame: the picture it changes.
                if (!pictures_before_item_) {
                    // Only the first item sound of a frame takes the snapshot. One taken at a
                    // second sound could already hold the first item's new picture, and that
                    // change would go unseen.
                    pictures_before_item_ = pictures_of_running_scene();
                }
            }
        };
        session_.engine().set_scene_observer([this, &trace](engine::Scene& scene) {
            const std::string_view screen = screen_of(scene);
            trace.write(trace.event("scene").field("screen", screen));
            // The first scene is an arrival and not a change, so this must run before the visit is
            // counted: three scenes entered make two changes.
            stats_.scene_changes += stats_.visits.empty() ? 0 : 1;
            ++stats_.visits[std::string(screen)];
            entered_ = std::string(screen);
            // Without this, a new spa built at the old one's address would pass for the same visit
            // and keep its furthest step.
            spa_ = nullptr;
        });
        session_.launch();
    }

    // Draws every frame from now on in a window of `size` pixels; false with `error` set when
    // none can be opened.
    bool open_window(engine::Size size, std::string& error) {
        window_ = MonkeyWindow::open(engine(), services_.fonts(), size, error);
        // Drawn at once, because frame() draws only after the engine has stepped.
        if (window_) {
            window_->draw();
        }
        return window_ != nullptr;
    }

    [[nodiscard]] MonkeyStats& stats() { return stats_; }
    [[nodiscard]] long effects_played() const { return effects_played_; }
    [[nodiscard]] engine::Engine& engine() { return session_.engine(); }
    // Called after the frame of each touch-down outside a burst that played a sound, with the
    // point and the running scene.
    void on_sounding_touch_down(std::function<void(engine::Vec2, const engine::Node&)> call) {
        on_sounding_touch_down_ = std::move(call);
    }

    // Plays one command and returns the first finding, leaving the rest of the command unplayed.
    // Outside a burst each touch gets a frame of its own, so a tap takes two frames and a slide of
    // five steps takes five.
    Finding run(const ReplayCommand& command) {
        switch (command.kind) {
            case Kind::frames:
            case Kind::wait:
                for (int i = 0; i < command.frames; ++i) {
                    if (Finding finding = frame()) {
                        return finding;
                    }
                }
                return std::nullopt;
            case Kind::tap:
                if (Finding finding = touch(engine::TouchPhase::began, command.from)) {
                    return finding;
                }
                return touch(engine::TouchPhase::ended, command.from);
            case Kind::down:
                return touch(engine::TouchPhase::began, command.from);
            case Kind::move:
                return touch(engine::TouchPhase::moved, command.from);
            case Kind::up:
                return touch(engine::TouchPhase::ended, command.from);
            case Kind::drag:
                return drag(command);
            case Kind::slide:
                return slide(command);
            case Kind::key_back:
                engine().queue_key_released(engine::kKeyBack);
                return deliver();
            case Kind::together:
                // From here to Kind::end, touches and the back key are only queued, and the single
                // frame run at the end delivers them together.
                together_ = true;
                return std::nullopt;
            case Kind::end:
                together_ = false;
                return frame();
            case Kind::background:
                // The app is told directly and no frame is run here; the next command that needs
                // one runs it.
                session_.app().applicationDidEnterBackground();
                return std::nullopt;
            case Kind::foreground:
                session_.app().applicationWillEnterForeground();
                return std::nullopt;
            default:
                // A command the monkey has no way to play ends the run as a finding, so it cannot
                // be skipped unnoticed.
                return "the monkey cannot send '" + format_replay_command(command) + "'";
        }
    }

    // Checks that belong after a whole event; also keeps the peaks.
    Finding after_event() {
        // Drops what was recorded during this event; effects_played_ is counted apart and goes on
        // rising.
        sound_.clear();
        const engine::Scene* scene = engine().running_scene();
        const std::size_t nodes = scene ? scene->subtree_size() : 0;
        stats_.peak_nodes = std::max(stats_.peak_nodes, nodes);
        const std::size_t resident = resident_bytes();
        const std::optional<std::size_t> live = sanitizer_live_bytes();
        stats_.peak_resident = std::max(stats_.peak_resident, resident);
        if (live) {
            // The peak stays empty unless live bytes can be read; the first reading then becomes
            // the peak, since an empty one counts as 0.
            stats_.peak_live = std::max(stats_.peak_live.value_or(0), *live);
        }
        if (scene != nullptr) {
            // As memory_in_use() measures it.
            ScreenPeaks& peaks = peaks_of_running_screen();
            peaks.nodes = std::max(peaks.nodes, nodes);
            peaks.memory = std::max(peaks.memory, live.value_or(resident));
            if (window_) {
                peaks.textures = std::max(peaks.textures.value_or(0), window_->texture_count());
                peaks.picture_bytes =
                    std::max(peaks.picture_bytes.value_or(0), window_->picture_bytes());
            }
        }
        // can_take_touch() walks the whole scene, so it is asked once an event, while frame() asks
        // only whether the dispatcher is on.
        return freeze_.event(engine().time(), can_take_touch(engine()));
    }

    // Takes the closing figures from the engine and the window, so it must run while both still
    // exist and before the summary is printed.
    void finish() {
        const engine::Scene* scene = engine().running_scene();
        stats_.final_screen = scene ? std::string(screen_of(*scene)) : std::string();
        stats_.frames = engine().frame();
        stats_.game_seconds = engine().time();
        if (window_) {
            stats_.final_textures = window_->texture_count();
            stats_.final_picture_bytes = window_->picture_bytes();
            stats_.final_unclaimed_bytes = window_->unclaimed_picture_bytes();
            stats_.final_memory = memory_in_use();
        }
    }

  private:
    // The lookup needs no string; one is built only when a screen gets its first entry. Without a
    // running scene the entry is the one under the empty name.
    ScreenPeaks& peaks_of_running_screen() {
        const engine::Scene* scene = engine().running_scene();
        const std::string_view screen = scene ? screen_of(*scene) : std::string_view();
        const auto found = stats_.peaks.find(screen);
        return found != stats_.peaks.end() ? found->second : stats_.peaks[std::string(screen)];
    }

    using Pictures = std::map<const engine::Node*, const engine::Texture*>;

    // Maps each node that has an image to its texture, by address. The addresses in an older
    // snapshot may only be compared, since its nodes may be gone by the end of the frame.
    [[nodiscard]] Pictures pictures_of_running_scene() {
        Pictures pictures;
        if (const engine::Scene* scene = engine().running_scene()) {
            for_each_in_drawing_order(*scene, [&pictures](const engine::Node& node, int) {
                if (node.image() != nullptr) {
                    pictures.emplace(&node, node.image());
                }
            });
        }
        return pictures;
    }

    // The pictures that changed since the item sound are the items chosen.
    void note_items_chosen() {
        if (!pictures_before_item_) {
            return;
        }
        // Taken out and reset before the scene is looked at, so that the snapshot never lasts into
        // a later frame, even when no scene is running.
        const Pictures before = std::move(*pictures_before_item_);
        pictures_before_item_.reset();
        const engine::Scene* scene = engine().running_scene();
        if (scene == nullptr) {
            return;
        }
        auto& chosen = stats_.items[std::string(screen_of(*scene))];
        for (const auto& [node, picture] : pictures_of_running_scene()) {
            const auto was = before.find(node);
            // Only a node present in both snapshots counts: one that went from picture A to
            // picture B records B, while a node that appeared since the sound records nothing.
            if (was != before.end() && was->second != picture) {
                chosen.insert(picture->name);
            }
        }
    }

    // How far the spa has got, when it is the running screen, and the steps it completed. The
    // spa is the one screen that tells its progress in steps.
    void note_spa_step() {
        const engine::Scene* scene = engine().running_scene();
        if (scene == nullptr || scene->children().empty()) {
            return;
        }
        const auto* spa =
            dynamic_cast<const framework::StepProgress*>(scene->children().front().get());
        if (spa == nullptr) {
            return;
        }
        const int reached = spa->step_reached();
        // On first sight of this visit's spa, its present step is the starting point, so steps
        // already behind it are not credited to the visit.
        if (spa != spa_) {
            spa_ = spa;
            spa_step_ = reached;
        }
        // Going from step 2 to step 4 completes steps 2 and 3. Steps count from 1, and the cap at
        // steps_total() matters when the spa reports a step past the last: with five steps and 6
        // reached, step 5 is the last one counted.
        for (int step = std::max(spa_step_, 1); step < reached && step <= spa->steps_total();
             ++step) {
            ++stats_.spa_completed[static_cast<std::size_t>(step)];
        }
        // Keeps the furthest step, so falling back and coming forward again does not count a step
        // twice.
        spa_step_ = std::max(spa_step_, reached);
        stats_.spa_furthest_step = std::max(stats_.spa_furthest_step, reached);
    }

    // One frame, measured; nothing happens while the game is in the background.
    Finding frame() {
        engine::Engine& engine = session_.engine();
        const std::uint64_t before = engine.frame();
        // CPU time of this thread and not wall time, so that waiting for a busy machine does not
        // make a frame look slow.
        const double started = thread_cpu_seconds();
        engine.step();
        const double cpu = thread_cpu_seconds() - started;
        // An unchanged frame number means the step ran no frame, so there is nothing to measure or
        // watch.
        if (engine.frame() == before) {
            return std::nullopt;
        }
        // Runs after the timing and before the watches, so a planted fault's own time is not
        // measured, but what it does to the engine is there for the checks below.
        if (planted_fault_) {
            planted_fault_(engine);
        }
        if (cpu > stats_.worst_frame_seconds) {
            stats_.worst_frame_seconds = cpu;
            stats_.worst_frame = engine.frame();
            // run_monkey() sets stats_.events before it plays an event, so this is the number of
            // the event being played.
            stats_.worst_frame_event = stats_.events;
        }
        stats_.long_frames += cpu > kLongFrameSeconds ? 1 : 0;
        note_spa_step();
        note_items_chosen();
        if (window_) {
            // Timed apart: with a software GL, drawing is the rasteriser's work, not the game's.
            const double drawing = thread_cpu_seconds();
            window_->draw();
            stats_.worst_draw_seconds =
                std::max(stats_.worst_draw_seconds, thread_cpu_seconds() - drawing);
        }
        // A long frame is merely counted above, while a slow one ends the run: 1.5 seconds is
        // reported as 1500 ms. The test comes after the notes and the drawing, so that the last
        // frame is still in the statistics.
        if (cpu > kSlowFrameSeconds) {
            return "not responding: frame " + std::to_string(engine.frame()) + " took " +
                   std::to_string(static_cast<int>(cpu * 1000)) + " ms of CPU";
        }
        if (entered_) {
            const engine::Scene* scene = engine.running_scene();
            // Emptied before the visit is judged, so each visit is sampled once. If one step
            // enters two scenes, only the later screen is left here.
            const std::string screen = std::move(*entered_);
            entered_.reset();
            // In a window, memory and the art's textures rise while the game shows pictures for
            // the first time, up to what the assets hold; what grows beyond that is the rest of
            // the textures.
            const std::optional<std::size_t> memory =
                window_ ? std::nullopt : std::optional<std::size_t>(memory_in_use());
            const std::optional<std::size_t> textures =
                window_ ? std::optional<std::size_t>(window_->textures_beyond_art()) : std::nullopt;
            // Without a window, growth is judged by nodes and memory; with one, by nodes and the
            // textures beyond the art. The measure that does not apply is passed as empty.
            if (Finding finding =
                    growth_.visit(visited_state(engine, screen), scene ? scene->subtree_size() : 0,
                                  memory, textures)) {
                return finding;
            }
        }
        return freeze_.frame(engine.time(), engine.dispatcher().enabled());
    }

    // Commands hold design points while the engine's queue takes view points, hence the
    // conversion. Every touch uses finger id 0, so the monkey plays with one finger.
    Finding touch(engine::TouchPhase phase, engine::Vec2 design) {
        engine().queue_touch(phase, 0, engine().world_to_view(design));
        if (together_ || phase != engine::TouchPhase::began) {
            return deliver();
        }
        // The count before and after the frame tells whether the touch made a sound: from 7 to 8
        // means it did. In a burst several touches share a frame, so a sound could not be laid to
        // one of them.
        const long effects = effects_played_;
        Finding finding = frame();
        // Read after the frame, so if the touch changed the scene, the callback gets the new one.
        const engine::Scene* scene = engine().running_scene();
        if (effects_played_ > effects && scene != nullptr && on_sounding_touch_down_) {
            on_sounding_touch_down_(design, *scene);
        }
        return finding;
    }

    // The frame that delivers the queued input, unless a burst gathers it.
    Finding deliver() { return together_ ? std::nullopt : frame(); }

    // One frame for the touch-down, one for each step and one for the lift: outside a burst, a
    // drag of four steps takes six frames.
    Finding drag(const ReplayCommand& command) {
        if (Finding finding = touch(engine::TouchPhase::began, command.from)) {
            return finding;
        }
        if (Finding finding = slide(command)) {
            return finding;
        }
        return touch(engine::TouchPhase::ended, command.to);
    }

    Finding slide(const ReplayCommand& command) {
        // Counts from 1 because the finger is already at command.from when the slide begins.
        for (int i = 1; i <= command.steps; ++i) {
            if (Finding finding = touch(engine::TouchPhase::moved, path_point(command, i))) {
                return finding;
            }
        }
        return std::nullopt;
    }

    // The order of these members matters. services_ is built from random_ and presenter_, and
    // session_ from services_ and sound_, so those come first and are destroyed later. The state
    // that the observers write to also stands before session_, so it outlives the engine that
    // calls them.
    engine::headless::RecordingSoundPlayer sound_;
    NoPresenter presenter_;
    engine::SeededRandom random_;
    DesktopServices services_;
    MonkeyStats stats_;
    FreezeWatch freeze_;
    GrowthWatch growth_;
    long effects_played_ = 0;
    std::function<void(engine::Vec2, const engine::Node&)> on_sounding_touch_down_;
    std::function<void(engine::Engine&)> planted_fault_;
    std::optional<std::string> entered_;            // a visit began; sampled after its first frame
    std::optional<Pictures> pictures_before_item_;  // at an item sound, until its frame ends
    const framework::StepProgress* spa_ = nullptr;  // the spa of this visit, once seen
    int spa_step_ = 0;                              // its furthest step
    bool together_ = false;                         // inside a burst
    GameSession session_;
    std::unique_ptr<MonkeyWindow> window_;  // after the session: closed before the engine goes
};

// Writes two lines that start with '#': the options of this run, and the command that plays the
// script again. The language is written as resolved, so the replay gets it spelled out.
void write_script_header(const MonkeyOptions& options, std::ostream& script) {
    const Options& common = options.common;
    script << "# quillora monkey --seed " << *common.seed << " --events " << options.events
           << " --profile " << (options.profile == MonkeyProfile::child ? "child" : "random")
           << " --pct-tap " << options.pct_tap << " --pct-drag " << options.pct_drag
           << " --pct-back " << options.pct_back << " --pct-lifecycle " << options.pct_lifecycle
           << " --pct-burst " << options.pct_burst << " --pct-rub " << options.pct_rub << '\n';
    script << "# play it again with: quillora replay THIS_FILE --seed " << *common.seed
           << " --lang " << resolve_language(common);
    // Still part of the replay command's line, which is why the line break comes only after it.
    if (common.banner_scale) {
        script << " --banner-scale " << *common.banner_scale;
    }
    script << '\n';
}

}  // namespace

// Returns 0 when all events pass, kUsageError when the assets cannot be resolved, and 1 for a
// finding or any other failure to set up or write. options.common.seed must be set.
int run_monkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto assets = resolve_assets(options.common, error);
    if (!assets) {
        err << "quillora monkey: " << error << '\n';
        return kUsageError;
    }
    const auto run =
        prepare_headless_run(options.common, options.trace, "quillora-monkey", err, error);
    if (!run) {
        err << "quillora monkey: " << error << '\n';
        return 1;
    }
    TraceWriter* trace = run->trace.get();
    // Set before the game is built, because launching it can already write scene events that need
    // a time.
    trace->set_clock(running_engine_time);
    std::ofstream script;
    if (options.script_out) {
        script.open(*options.script_out);
        if (!script) {
            err << "quillora monkey: cannot write the script " << options.script_out->string()
                << '\n';
            return 1;
        }
        write_script_header(options, script);
    }

    const std::uint32_t seed = *options.common.seed;
    // Installed before the game is built, so that a crash during launch is noted with its seed as
    // well.
    CrashNote::install(seed);
    MonkeyGame game(options, err, *assets, run->data_dir, *trace);
    if (options.common.window && !game.open_window(*options.common.window, error)) {
        err << "quillora monkey: cannot open a window: " << error << '\n';
        return 1;
    }
    // The events and the game each take the same seed for a source of their own, so the game's
    // draws do not use up the monkey's.
    MonkeyEvents events(seed,
                        EventShares{options.pct_tap, options.pct_drag, options.pct_back,
                                    options.pct_lifecycle, options.pct_burst, options.pct_rub},
                        options.profile == MonkeyProfile::child);
    game.on_sounding_touch_down([&events](engine::Vec2 point, const engine::Node& now) {
        events.touched_down(point, now);
    });
    MonkeyStats& stats = game.stats();
    stats.seed = seed;
    Finding finding;
    for (long index = 1; index <= options.events && !finding; ++index) {
        CrashNote::at_event(index);
        const MonkeyEvent event = events.next(game.engine().running_scene());
        // Set before the event is played, because frame() stamps the worst frame with it and the
        // message about a finding names it.
        stats.events = index;
        ++stats.by_kind[static_cast<std::size_t>(event.kind)];
        if (script.is_open()) {
            // Marks events 1, 101, 201 and so on, to make a place in a long script easy to find.
            if (index % kScriptMarkEvery == 1) {
                script << "# event " << index << '\n';
            }
            for (const ReplayCommand& command : event.commands) {
                script << format_replay_command(command) << '\n';
            }
            // Flushed before the event is played, so that if the game dies on it, the script
            // already holds the commands that led there.
            script.flush();
        }
        const long effects = game.effects_played();
        for (const ReplayCommand& command : event.commands) {
            // Assigns and tests at once: the first finding ends the event, though the script
            // already lists all its commands.
            if ((finding = game.run(command))) {
                break;
            }
        }
        // Any effect played during the event counts as the game's answer, whichever command caused
        // it.
        if (game.effects_played() > effects) {
            events.answered();
        }
        // Skipped after a finding, so that the first message is not overwritten.
        if (!finding) {
            finding = game.after_event();
        }
    }
    // Taken down once the events are over, so that the hang alarm cannot go off during the
    // summary.
    CrashNote::uninstall();
    game.finish();
    print_summary(stats, out);

    int status = 0;
    if (finding) {
        err << "quillora monkey: FOUND at event " << stats.events << " of seed " << seed << ": "
            << *finding << '\n';
        status = 1;
    }
    // The trace writer exists even when no trace was asked for, so its state counts only with
    // options.trace. A failed write gives status 1 even when nothing was found.
    if ((options.trace && !trace->good()) || (script.is_open() && !script.good())) {
        err << "quillora monkey: the trace or the script could not be written\n";
        status = 1;
    }
    return status;
}

int run_monkey_cli(const std::vector<std::string_view>& args, std::ostream& out,
                   std::ostream& err) {
    const ParsedMonkeyOptions parsed = parse_monkey_options(args);
    // Errors are looked at before help, so a bad option beside --help still ends with kUsageError.
    if (!parsed.ok()) {
        err << "quillora monkey: " << parsed.error
            << "\n(quillora monkey --help lists the options)\n";
        return kUsageError;
    }
    if (parsed.options.help) {
        out << monkey_usage();
        return 0;
    }
    return run_monkey(parsed.options, out, err);
}

}  // namespace desktop
