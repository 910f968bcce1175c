/*
 * Ties the engine's parts together and drives them one fixed step at a time. Input is queued as it
 * arrives; step() then swaps in a waiting scene, delivers the input, runs scheduled work, actions
 * and particle effects, and last frees the nodes set aside during the frame. Drawing is separate
 * and only visits the running scene. A scene change asked for during a frame waits in pending_ and
 * cuts the rest of that frame's work short. One engine may exist at a time, reached through a
 * global pointer that is valid from its constructor to its destructor.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/particles.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

[[noreturn]] void stop(const char* message) {
    std::fprintf(stderr, "quillora: %s\n", message);
    std::abort();
}

// Services are checked when they are used, not when the engine is made, so an engine can lack one
// that nothing asks for.
template <class T>
T& require(T* service, const char* name) {
    if (service == nullptr) {
        std::fprintf(stderr, "quillora: the engine was made without a %s service\n", name);
        std::abort();
    }
    return *service;
}

// Lines logged through an engine made without a log sink.
class StderrSink : public LogSink {
  public:
    void write(LogLevel /*level*/, std::string_view tag, std::string_view text) override {
        // A string_view need not end in a NUL, so the lengths are passed to printf.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(text.size()), text.data());
    }
};

// Also false for NaN. The conversions below rely on it before dividing by a frame size.
[[nodiscard]] bool positive(Size size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace

// The other members read config_, not the parameter, which has been moved from by then. Members
// are built in the order of their declaration, so config_ must be declared before words_ and
// textures_, which use it.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      words_(config_.asset_roots),
      textures_(config_.asset_roots, config_.catalogue, &words_) {
    if (g_current != nullptr) {
        stop("a second engine was made while one exists");
    }
    g_current = this;
}

// The scenes go while this engine is still current: their nodes reach it as they are freed.
Engine::~Engine() {
    pending_.reset();
    if (running_) {
        running_->exit_stage();
        running_.reset();
    }
    while (!graveyard_.empty()) {
        // The list is moved out first, so a node that adds to graveyard_ while it is freed does
        // not change the vector being destroyed. The loop then picks up such late arrivals.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
    }
    g_current = nullptr;
}

Engine& Engine::get() {
    if (g_current == nullptr) {
        stop("the engine was used before it was made or after it was destroyed");
    }
    return *g_current;
}

// Unlike get(), this gives null when there is no engine, for callers that can run outside its
// lifetime.
Engine* Engine::current() {
    return g_current;
}

// ---- services ----

SoundPlayer& Engine::sound() const {
    return require(config_.services.sound, "sound");
}

Store& Engine::store() const {
    return require(config_.services.store, "store");
}

Host& Engine::host() const {
    return require(config_.services.host, "host");
}

LogSink& Engine::log_sink() const {
    // Logging is the one service with a fallback, so messages get out even when no sink was given.
    static StderrSink fallback;
    return config_.services.log != nullptr ? *config_.services.log : fallback;
}

RandomSource& Engine::random() const {
    return require(config_.services.random, "random");
}

Device& Engine::device() const {
    return require(config_.services.device, "device");
}

TextMeasurer& Engine::text_measurer() const {
    return require(config_.services.text, "text measurer");
}

// True the first time a key is seen and false from then on, as warned_ keeps the keys.
bool Engine::first_warning(std::string_view key) {
    return warned_.emplace(key).second;
}

// ---- view ----

void Engine::create_view(std::string name) {
    if (view_) {
        warn("create_view: the view '%s' exists already; '%s' is not made", view_->name.c_str(),
             name.c_str());
        return;
    }
    View view;
    view.name = std::move(name);
    // Without a usable size in the config, the view keeps the frame size it was built with.
    if (positive(config_.default_frame_size)) {
        view.frame_size = config_.default_frame_size;
    }
    view.design_size = kDesignSize;
    view_ = std::move(view);
}

void Engine::set_frame_size(Size pixels) {
    if (!positive(pixels)) {
        warn("set_frame_size: %g x %g is not a window size; it is ignored",
             static_cast<double>(pixels.width), static_cast<double>(pixels.height));
        return;
    }
    // Stored in the config as well, so a view made later starts with this size, and the
    // conversions have one to use before any view exists.
    config_.default_frame_size = pixels;
    if (view_) {
        view_->frame_size = pixels;
    }
}

void Engine::set_design_resolution(Size design, FitPolicy policy) {
    if (!view_) {
        warn("set_design_resolution: there is no view yet; it is ignored");
        return;
    }
    if (!positive(design)) {
        warn("set_design_resolution: %g x %g is not a design size; it is ignored",
             static_cast<double>(design.width), static_cast<double>(design.height));
        return;
    }
    view_->design_size = design;
    view_->policy = policy;
}

Size Engine::win_size() const {
    return view_ ? view_->design_size : kDesignSize;
}

// Exact fit stretches each axis on its own; the view's y runs down, the world's up.
Vec2 Engine::view_to_world(Vec2 view) const {
    const Size frame = view_ ? view_->frame_size : config_.default_frame_size;
    const Size design = win_size();
    if (!positive(frame)) {
        return {view.x, design.height - view.y};
    }
    // With a frame of 800x600 and a design of 400x300, view (200, 150) becomes x = 200 * 400 / 800
    // = 100 and y = 300 - 150 * 300 / 600 = 225.
    const double x = double{view.x} * design.width / frame.width;
    const double y = design.height - double{view.y} * design.height / frame.height;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The exact inverse of view_to_world apart from rounding, so change both together: with the sizes
// of its example, (100, 225) goes back to (200, 150).
Vec2 Engine::world_to_view(Vec2 world) const {
    const Size frame = view_ ? view_->frame_size : config_.default_frame_size;
    const Size design = win_size();
    if (!positive(frame)) {
        return {world.x, design.height - world.y};
    }
    const double x = double{world.x} * frame.width / design.width;
    const double y = (design.height - double{world.y}) * frame.height / design.height;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// ---- scenes ----

void Engine::run_with_scene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        warn("run_with_scene: the scene is null and is ignored");
        return;
    }
    // Only the very first scene starts at once; after that the call acts as a replacement and
    // waits for the next step.
    if (running_ || pending_) {
        replace_scene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->enter_stage();
    if (scene_observer_) {
        scene_observer_(*running_);
    }
}

void Engine::replace_scene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        warn("replace_scene: the scene is null and is ignored");
        return;
    }
    // The first request wins until the swap. The running scene is not freed here, as the call may
    // come from one of its own callbacks.
    if (pending_) {
        warn("replace_scene: a scene change is already pending; this scene is dropped");
        return;
    }
    pending_ = std::move(scene);
    dispatcher_.end_scene_input();
}

void Engine::set_scene_observer(std::function<void(Scene&)> observer) {
    scene_observer_ = std::move(observer);
}

void Engine::swap_pending_scene() {
    if (!pending_) {
        return;
    }
    // Moved out first, so that pending_ is empty when the new scene enters; a change it asks for
    // then is kept for the next step.
    std::unique_ptr<Scene> next = std::move(pending_);
    if (running_) {
        // The old scene leaves and is freed before the new one enters, so the two are never on
        // stage together.
        running_->exit_stage();
        running_.reset();
    }
    // Whatever lock the old scene left, it ended with it; the new scene may still lock on enter.
    dispatcher_.set_enabled(true);
    running_ = std::move(next);
    running_->enter_stage();
    if (scene_observer_) {
        scene_observer_(*running_);
    }
}

// ---- frame loop ----

void Engine::step() {
    if (!animating_) {
        return;
    }
    ++frame_;
    // Computed from the frame count instead of summed up, so rounding errors do not build up over
    // a long run.
    time_ = static_cast<double>(frame_) * frame_interval_;

    swap_pending_scene();
    deliver_input();
    // Once a change is asked for, the old scene's frame is over.
    const auto leaving = [this] { return pending_ != nullptr; };
    actions_.defer_new_actions();
    scheduler_.run(frame_interval_, leaving);
    actions_.step(frame_interval_, leaving);

    // Copy: an effect that finishes leaves the list from inside its update.
    const std::vector<ParticleEffect*> effects = particle_effects_;
    for (ParticleEffect* effect : effects) {
        if (leaving()) {
            break;
        }
        // An earlier effect in this pass may have removed this one, and its pointer in the copy
        // may then be dead. It is looked up in the live list before it is used.
        if (std::find(particle_effects_.begin(), particle_effects_.end(), effect) !=
            particle_effects_.end()) {
            effect->update(frame_interval_);
        }
    }

    // Freeing a node may free others that land here in turn.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
    }
}

void Engine::draw(Canvas& canvas) const {
    if (running_) {
        running_->visit(canvas, Transform::identity());
    }
}

// ---- input ----

void Engine::queue_touch(TouchPhase phase, int id, Vec2 view_location) {
    input_.push_back(QueuedInput{false, phase, id, view_location, 0});
}

void Engine::queue_key_released(int key_code) {
    input_.push_back(QueuedInput{true, TouchPhase::ended, 0, {}, key_code});
}

void Engine::deliver_input() {
    // Events that callbacks queue during delivery land in the emptied input_ and wait for the next
    // step.
    const std::vector<QueuedInput> queued = std::move(input_);
    input_.clear();
    for (const QueuedInput& event : queued) {
        // Fingers are tracked before the checks below, so a dropped event still updates which ones
        // are down.
        if (!event.is_key) {
            track_finger(event.phase, event.id);
        }
        // A callback may switch the dispatcher off or ask for another scene: the events after
        // it are dropped too.
        if (!running_ || !dispatcher_.enabled() || pending_) {
            continue;
        }
        if (event.is_key) {
            dispatcher_.dispatch_key_released(*running_, event.key_code);
            continue;
        }
        const Vec2 world = view_to_world(event.view_location);
        // A new touch, or an event from another finger than the last, starts over with all its
        // world points equal. Otherwise the old location becomes the previous one: a move from x
        // 10 to 14 reports 10 and 14.
        if (event.phase == TouchPhase::began || event.id != touch_.id) {
            touch_ = Touch{event.id, event.view_location, world, world, world};
        } else {
            touch_.previous_location = touch_.location;
            touch_.view_location = event.view_location;
            touch_.location = world;
        }
        dispatcher_.dispatch_touch(*running_, event.phase, touch_);
    }
}

// A repeated began adds no second entry, and an ended for an unknown finger does nothing.
void Engine::track_finger(TouchPhase phase, int id) {
    const auto at = std::find(fingers_down_.begin(), fingers_down_.end(), id);
    if (phase == TouchPhase::began && at == fingers_down_.end()) {
        fingers_down_.push_back(id);
    } else if (phase == TouchPhase::ended && at != fingers_down_.end()) {
        fingers_down_.erase(at);
    }
}

// ---- used by nodes ----

void Engine::node_destroyed(Node* node) {
    // These three are keyed by the node's address, so each must let go of it before the memory is
    // freed.
    scheduler_.unschedule_all(node);
    actions_.remove_all(node);
    dispatcher_.remove_all(node);
}

// Takes ownership, so a node can be removed while its own code is still running; step() frees it
// after the frame's work.
void Engine::keep_until_end_of_frame(std::unique_ptr<Node> node) {
    if (node) {
        graveyard_.push_back(std::move(node));
    }
}

// The list holds plain pointers and owns nothing, so an effect must be removed before it is freed.
// Adding it twice has no effect, which keeps it to one update per frame.
void Engine::add_particle_effect(ParticleEffect* effect) {
    if (std::find(particle_effects_.begin(), particle_effects_.end(), effect) ==
        particle_effects_.end()) {
        particle_effects_.push_back(effect);
    }
}

void Engine::remove_particle_effect(ParticleEffect* effect) {
    std::erase(particle_effects_, effect);
}

}  // namespace engine
