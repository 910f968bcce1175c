/*
 * Builds an Engine on in-process services and runs its frames only when a caller asks. Input is
 * queued first and then delivered by a frame of its own, unless a group is open, in which case
 * end_together() runs one frame for everything gathered. The services belong to the harness and
 * the engine gets plain pointers to them, so they must outlive it.
 */
#include "engine/headless/harness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/layer.h"
#include "engine/node.h"

namespace engine::headless {

Harness::Harness(HarnessOptions options)
    : options_(std::move(options)), random_(options_.seed), device_(options_.language) {
    store_ = std::make_unique<FileStore>(options_.data_dir / kStoreFileName, &log_);

    if (options_.photo_drawer) {
        album_ = std::make_unique<FolderAlbum>(options_.data_dir / "album", options_.photo_drawer,
                                               options_.photo_sharer);
    }

    EngineConfig config;
    // The order here must follow the field order of the services struct. The album pointer is null
    // when no photo drawer was given.
    config.services = {&sound_,  store_.get(), &host_, &log_,
                       &random_, &device_,     &text_, album_.get()};
    config.asset_roots = AssetRoots(options_.asset_roots);
    if (!options_.catalogue_dir.empty()) {
        std::vector<std::string> errors;
        load_catalogue_dir(options_.catalogue_dir, config.catalogue, errors);
        // No engine exists yet to route warnings, so they go straight to the captured log.
        for (const std::string& error : errors) {
            log_.write(LogLevel::warning, "catalogue", error);
        }
    }
    config.default_frame_size = options_.frame_size;
    engine_ = std::make_unique<Engine>(std::move(config));
}

// The engine goes first: it may still reach the services while it tears down its scene.
Harness::~Harness() {
    engine_.reset();
}

void Harness::step_frames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->step();
    }
}

void Harness::step_seconds(double seconds) {
    const double frames = std::round(seconds / engine_->frame_interval());
    // A negative or NaN count fails this test and runs nothing. The cap comes before the cast,
    // because converting a double beyond the range of int is undefined.
    if (frames > 0) {
        step_frames(static_cast<int>(std::min(frames, double{std::numeric_limits<int>::max()})));
    }
}

// The point is converted when it is queued, with the view mapping in force at that moment.
void Harness::queue_touch(TouchPhase phase, Vec2 design, int id) {
    engine_->queue_touch(phase, id, engine_->world_to_view(design));
}

void Harness::deliver() {
    if (!together_) {
        engine_->step();
    }
}

void Harness::touch_down(Vec2 design, int id) {
    queue_touch(TouchPhase::began, design, id);
    deliver();
}

void Harness::touch_move(Vec2 design, int id) {
    queue_touch(TouchPhase::moved, design, id);
    deliver();
}

void Harness::touch_up(Vec2 design, int id) {
    queue_touch(TouchPhase::ended, design, id);
    deliver();
}

// Runs two frames on its own, but none inside a group, where both events wait for end_together().
void Harness::tap(Vec2 design) {
    touch_down(design);
    touch_up(design);
}

void Harness::key_released(int key_code) {
    engine_->queue_key_released(key_code);
    deliver();
}

// Steps directly, so one frame runs even if nothing was queued.
void Harness::end_together() {
    together_ = false;
    engine_->step();
}

// The pointer is borrowed from the scene and is good only while the scene keeps that child, so
// fetch it again after stepping.
Node* Harness::running_screen() const {
    const Scene* scene = engine_->running_scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return scene->children().front().get();
}

}  // namespace engine::headless
