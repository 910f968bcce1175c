/*
 * Starts the game on a headless engine and finds nodes in its running scene for tests to tap.
 * Launching clears the globals, builds the engine from the options, then runs the application's
 * start-up calls; a restart repeats this over the same data directory. Photo requests end up in a
 * record that the harness owns and that outlives each engine. The searches walk the scene in
 * drawing order, so a later match lies above an earlier one.
 */
#include "game_harness.h"

#include "engine/album.h"
#include "support/png_header.h"

#include "engine/layer.h"
#include "engine/texture.h"
#include "game/app/Application.h"
#include "game/state/globals.h"

// Both photo callbacks keep the raw `shots` pointer, so it must outlive the harness built from
// these options. Without an album or a record, neither callback is set.
engine::headless::HarnessOptions game_harness_options(const std::filesystem::path& data_dir,
                                                      const GameOptions& options,
                                                      PhotoShots* shots) {
    engine::headless::HarnessOptions harness;
    harness.data_dir = data_dir;
    harness.asset_roots = {QUILLORA_ASSETS_DIR};
    harness.catalogue_dir = QUILLORA_ASSETS_DIR "/catalogue";
    harness.seed = options.seed;
    harness.language = options.language;
    if (options.album && shots != nullptr) {
        harness.photo_drawer = [shots](std::span<const engine::Node* const> subject,
                                       engine::Rect frame, const std::filesystem::path& file,
                                       std::string& error) {
            // A refused photo returns before anything is recorded, so `shots` gains no entry for
            // it.
            if (shots->fail) {
                error = "no space left on the device";
                return false;
            }
            PhotoShots::Shot shot{{}, frame};
            for (const engine::Node* node : subject) {
                // A node without an image adds "", which keeps one entry per subject node.
                shot.images.push_back(node->image() ? node->image()->name : "");
            }
            shots->shots.push_back(std::move(shot));
            return write_png_header(file, engine::PhotoAlbum::kPhotoWidth,
                                    engine::PhotoAlbum::kPhotoHeight, error);
        };
    }
    if (options.album && shots != nullptr) {
        harness.photo_sharer = [shots](const std::string& name, const std::filesystem::path&) {
            shots->shared.push_back(name);
        };
    }
    return harness;
}

GameHarness::GameHarness(GameOptions options) : options_(std::move(options)) {
    launch();
}

GameHarness::~GameHarness() {
    harness_.reset();
    globals::reset_process_state();
}

void GameHarness::launch() {
    globals::reset_process_state();
    harness_ = std::make_unique<engine::headless::Harness>(
        game_harness_options(data_dir_.path(), options_, &photos_));
    Application& application = native_init();
    application.initGLContextAttrs();
    application.applicationDidFinishLaunching();
}

void GameHarness::restart() {
    // The old engine must go first: the assignment in launch() would otherwise destroy it only
    // after the new one was built.
    harness_.reset();
    launch();
}

engine::Vec2 centre(const engine::Node* node) {
    const engine::Rect box = node->world_bounding_box();
    return {box.mid_x(), box.mid_y()};
}

bool drawn_on_screen(const engine::Node* node) {
    const engine::Vec2 c = centre(node);
    // The edges count as on the screen: a centre at (768, 1024) passes, one at x = 769 does not.
    return c.x >= 0 && c.x <= 768 && c.y >= 0 && c.y <= 1024;
}

void GameHarness::tap_node(const engine::Node* node) {
    tap(centre(node));
}

std::vector<engine::Node*> GameHarness::find_all_by_image(std::string_view image) const {
    std::vector<engine::Node*> found;
    if (auto* scene = engine::Engine::get().running_scene()) {
        for_each_in_drawing_order(*scene, [&](engine::Node& node) {
            if (node.image() != nullptr && node.image()->name == image) {
                found.push_back(&node);
            }
        });
    }
    return found;
}

engine::Node* GameHarness::find_by_image(std::string_view image) const {
    const std::vector<engine::Node*> all = find_all_by_image(image);
    // Walks backwards from the last drawn, skipping hidden nodes: of three matches with the last
    // hidden, the second is returned.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->shown()) {
            return *it;
        }
    }
    return nullptr;
}

engine::Node* GameHarness::find_by_class(std::string_view class_name) const {
    engine::Node* found = nullptr;
    if (auto* scene = engine::Engine::get().running_scene()) {
        for_each_in_drawing_order(*scene, [&](engine::Node& node) {
            // The walk cannot stop early, so the null test keeps the first match from being
            // overwritten.
            if (found == nullptr && node.class_name() == class_name) {
                found = &node;
            }
        });
    }
    return found;
}
