// Launches the real application on the headless engine, the way the platform glue does, with
// a store in a fresh temporary directory, the placeholder catalogue and a seeded random source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/headless/harness.h"
#include "engine/node.h"
#include "game/framework/Screen.h"
#include "support/temp_dir.h"

struct GameOptions {
    std::uint32_t seed = 1;
    std::string language = "en";
    // The game keeps a photo album in the data directory (see PhotoShots).
    bool album = false;
};

// What the album's drawer was asked for: the images of the subject's nodes, in drawing order,
// and the frame. Each photo is written as the header of a PNG of the album's photo size; with
// `fail` set, none can be written (a full disk).
struct PhotoShots {
    struct Shot {
        std::vector<std::string> images;
        engine::Rect frame;
    };
    std::vector<Shot> shots;
    std::vector<std::string> shared;  // the photos offered outside the game
    bool fail = false;
};

// The harness options of a game process on `data_dir`; `shots` (kept by the caller) records the
// photos when options.album is set.
[[nodiscard]] engine::headless::HarnessOptions game_harness_options(
    const std::filesystem::path& data_dir, const GameOptions& options, PhotoShots* shots = nullptr);

class GameHarness {
  public:
    explicit GameHarness(GameOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // A new process on the same data directory: the engine goes, the globals return to their
    // initial values and the application launches again.
    void restart();

    [[nodiscard]] engine::headless::Harness& harness() { return *harness_; }
    [[nodiscard]] engine::Engine& engine() { return harness_->engine(); }
    [[nodiscard]] const std::filesystem::path& data_dir() const { return data_dir_.path(); }

    void step_frames(int frames) { harness_->step_frames(frames); }
    void step_seconds(double seconds) { harness_->step_seconds(seconds); }
    void tap(engine::Vec2 design) { harness_->tap(design); }
    void touch_down(engine::Vec2 design) { harness_->touch_down(design); }
    void touch_move(engine::Vec2 design) { harness_->touch_move(design); }
    void touch_up(engine::Vec2 design) { harness_->touch_up(design); }
    void key_back() { harness_->key_back(); }
    // The events `events` queues (taps, touches, keys) all arrive in one frame.
    template <class F>
    void together(F&& events) {
        harness_->together(std::forward<F>(events));
    }

    [[nodiscard]] engine::headless::RecordingSoundPlayer& sound() { return harness_->sound(); }
    [[nodiscard]] engine::headless::ScriptedHost& host() { return harness_->host(); }
    [[nodiscard]] engine::headless::LogCapture& log() { return harness_->log(); }
    [[nodiscard]] engine::FileStore& store() { return harness_->store(); }
    [[nodiscard]] PhotoShots& photos() { return photos_; }

    [[nodiscard]] engine::Node* running_screen() const { return harness_->running_screen(); }
    template <class T>
    [[nodiscard]] T* screen() const {
        return harness_->screen<T>();
    }

    // Changes to a new T screen the way the game does and runs the frame that swaps it in;
    // returns it, or null when it is not running.
    template <class T>
    T* enter() {
        framework::go_to<T>();
        step_frames(1);
        return screen<T>();
    }

    // Taps the centre of the node's world bounding box.
    void tap_node(const engine::Node* node);

    // The top-most shown node of the running scene whose current image is `image`, or null.
    [[nodiscard]] engine::Node* find_by_image(std::string_view image) const;
    // Every node of the running scene (shown or not) whose current image is `image`, in
    // drawing order.
    [[nodiscard]] std::vector<engine::Node*> find_all_by_image(std::string_view image) const;
    // The first node of the running scene, in drawing order, with that class name.
    [[nodiscard]] engine::Node* find_by_class(std::string_view class_name) const;

  private:
    void launch();

    GameOptions options_;
    PhotoShots photos_;
    TempDir data_dir_;
    std::unique_ptr<engine::headless::Harness> harness_;
};

// The centre of the node's world bounding box.
[[nodiscard]] engine::Vec2 centre(const engine::Node* node);
// Whether that centre lies on the 768 x 1024 screen, where a finger can touch it.
[[nodiscard]] bool drawn_on_screen(const engine::Node* node);

// The children of `parent` that are a T, in the order they were added.
template <class T>
[[nodiscard]] std::vector<T*> children_of(const engine::Node& parent) {
    std::vector<T*> found;
    for (const auto& child : parent.children()) {
        if (auto* t = dynamic_cast<T*>(child.get())) {
            found.push_back(t);
        }
    }
    return found;
}

// Calls `visit` for `root` and its descendants in drawing order.
template <class F>
void for_each_in_drawing_order(engine::Node& root, F&& visit) {
    const auto& children = root.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z_order() < 0; ++i) {
        for_each_in_drawing_order(*children[i], visit);
    }
    visit(root);
    for (; i < children.size(); ++i) {
        for_each_in_drawing_order(*children[i], visit);
    }
}
