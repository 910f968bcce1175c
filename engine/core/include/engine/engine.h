// The engine: scene runner, view, frame loop and the services game code reaches.
//
// One Engine exists at a time; game code reaches it through Engine::get(). The core never reads
// a clock: a backend calls step() once per frame interval (the headless harness does exactly
// that; the desktop measures real time and calls step() for each whole interval).
//
// A frame: swap in a pending scene; deliver queued input; run timers (in the order they were
// scheduled); step actions; step particle effects; free nodes removed during the frame.
// Drawing is separate (draw(canvas)) so that a backend draws only the frames it shows.
//
// replace_scene() is deferred: the swap happens at the start of the next frame, so a screen may
// ask for a change inside its own callback and keep running safely until it returns. But the
// change counts at once: from the request on, the old scene gets no more input, timers, actions
// or particle steps in that frame. Input still queued behind the request is dropped, not kept
// for the new scene: a tap aimed at the old screen must not act on the next one. At the swap the
// old scene leaves the stage and is destroyed, and the dispatcher is turned on, so that a lock
// the old scene left behind cannot outlive it. The first request of a frame wins; callers ask
// scene_change_pending() before they build a scene, so a later one's screen is never made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/action.h"
#include "engine/assets.h"
#include "engine/events.h"
#include "engine/formats/catalogue.h"
#include "engine/formats/words.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/texture.h"

namespace engine {

class Canvas;
class Node;
class ParticleEffect;
class Scene;

enum class FitPolicy { exact_fit };

// The colour, depth and stencil buffer bits the application asks for before the view exists.
struct GlContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    bool operator==(const GlContextAttributes&) const = default;
};

// The space every screen is laid out in, in design points: 768 wide, 1024 high, origin at the
// bottom left. The view scales it to the window.
inline constexpr Size kDesignSize{768, 1024};

// The window the game draws into, as the core sees it.
struct View {
    std::string name;
    Size frame_size = kDesignSize;  // window pixels
    Size design_size = kDesignSize;
    FitPolicy policy = FitPolicy::exact_fit;
};

struct EngineConfig {
    Services services;
    AssetRoots asset_roots;
    AssetCatalogue catalogue;
    // Frame size a view created by create_view() gets (the backend's window size).
    Size default_frame_size = kDesignSize;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; a broken invariant (none exists) stops the program with a message.
    [[nodiscard]] static Engine& get();
    [[nodiscard]] static Engine* current();

    // ---- services ----
    [[nodiscard]] SoundPlayer& sound() const;
    // Null when the backend keeps no photos.
    [[nodiscard]] PhotoAlbum* album() const { return config_.services.album; }
    [[nodiscard]] Store& store() const;
    [[nodiscard]] Host& host() const;
    [[nodiscard]] LogSink& log_sink() const;
    [[nodiscard]] RandomSource& random() const;
    [[nodiscard]] Device& device() const;
    [[nodiscard]] TextMeasurer& text_measurer() const;
    [[nodiscard]] const AssetRoots& asset_roots() const { return config_.asset_roots; }
    [[nodiscard]] const AssetCatalogue& catalogue() const { return config_.catalogue; }
    [[nodiscard]] TextureCache& textures() { return textures_; }
    // The word tables under lang/ in the asset roots; the game tells them the language.
    [[nodiscard]] Words& words() { return words_; }
    // True the first time `key` is passed; the warn_once bookkeeping.
    bool first_warning(std::string_view key);

    // ---- view ----
    [[nodiscard]] bool has_view() const { return view_.has_value(); }
    void create_view(std::string name);
    [[nodiscard]] const View* view() const { return view_ ? &*view_ : nullptr; }
    void set_frame_size(Size pixels);
    void set_design_resolution(Size design, FitPolicy policy);
    // The window size screens read back: the design size under exact fit.
    [[nodiscard]] Size win_size() const;
    // Window pixels (origin top-left, y down) to design points (origin bottom-left, y up).
    [[nodiscard]] Vec2 view_to_world(Vec2 view) const;
    [[nodiscard]] Vec2 world_to_view(Vec2 world) const;
    void set_show_stats(bool show) { show_stats_ = show; }
    [[nodiscard]] bool show_stats() const { return show_stats_; }
    void set_gl_context_attributes(GlContextAttributes attributes) { gl_attributes_ = attributes; }
    [[nodiscard]] const GlContextAttributes& gl_context_attributes() const {
        return gl_attributes_;
    }

    // ---- scenes ----
    void run_with_scene(std::unique_ptr<Scene> scene);
    // Dropped, with a warning, while another change is pending.
    void replace_scene(std::unique_ptr<Scene> scene);
    // True from a replace_scene() request until the swap that follows it.
    [[nodiscard]] bool scene_change_pending() const { return pending_ != nullptr; }
    [[nodiscard]] Scene* running_scene() const { return running_.get(); }
    // Called after every swap with the new running scene (traces).
    void set_scene_observer(std::function<void(Scene&)> observer);

    // ---- frame loop ----
    void set_frame_interval(double seconds) { frame_interval_ = seconds; }
    [[nodiscard]] double frame_interval() const { return frame_interval_; }
    void stop_animation() { animating_ = false; }
    void start_animation() { animating_ = true; }
    [[nodiscard]] bool animating() const { return animating_; }
    // Runs one frame at the frame interval; does nothing while the animation is stopped.
    void step();
    [[nodiscard]] std::uint64_t frame() const { return frame_; }
    // Seconds of game time: frames run × frame interval.
    [[nodiscard]] double time() const { return time_; }
    void draw(Canvas& canvas) const;

    // ---- input from backends (view coordinates), delivered on the next frame ----
    void queue_touch(TouchPhase phase, int id, Vec2 view_location);
    void queue_key_released(int key_code);
    // Delivers the queued input now rather than in the next frame, for a backend that is about
    // to stop stepping (the window minimised, the page hidden): a touch's end must reach the
    // game before then, or what the touch started (a tool's sound loop) goes on meanwhile.
    void deliver_queued_input() { deliver_input(); }
    // Whether a finger is on the window, delivered or not: a touch that a disabled dispatcher
    // forgot is still down until its end comes in.
    [[nodiscard]] bool finger_down() const { return !fingers_down_.empty(); }

    // ---- subsystems ----
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] ActionManager& actions() { return actions_; }
    [[nodiscard]] EventDispatcher& dispatcher() { return dispatcher_; }

    // ---- used by nodes ----
    void node_destroyed(Node* node);
    void keep_until_end_of_frame(std::unique_ptr<Node> node);
    void add_particle_effect(ParticleEffect* effect);
    void remove_particle_effect(ParticleEffect* effect);
    [[nodiscard]] std::size_t active_particle_effects() const { return particle_effects_.size(); }
    // 1, 2, 3, ... for each effect made by this engine: seeds of the effects' own generators,
    // so that a replay draws the same particles.
    std::uint32_t next_particle_seed() { return ++particle_seeds_; }

  private:
    struct QueuedInput {
        bool is_key;
        TouchPhase phase;
        int id;
        Vec2 view_location;
        int key_code;
    };
    void swap_pending_scene();
    void deliver_input();
    void track_finger(TouchPhase phase, int id);

    EngineConfig config_;
    Words words_;
    TextureCache textures_;
    std::optional<View> view_;
    bool show_stats_ = true;
    GlContextAttributes gl_attributes_;

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    std::function<void(Scene&)> scene_observer_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<ParticleEffect*> particle_effects_;
    std::uint32_t particle_seeds_ = 0;
    std::vector<QueuedInput> input_;
    Touch touch_;
    std::vector<int> fingers_down_;
    std::unordered_set<std::string> warned_;

    double frame_interval_ = 1.0 / 60.0;
    bool animating_ = true;
    std::uint64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace engine
