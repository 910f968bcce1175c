// The headless harness: an Engine on the headless services with a store in a folder, stepped
// frame by frame, fed touches in design points (converted to view coordinates so that the
// game's own conversion runs) and keys. The game harness in tests/ launches the application
// object on top of it; the replay runner and the monkey use it too.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless.h"
#include "engine/platform/file_store.h"
#include "engine/platform/folder_album.h"
#include "engine/stock/stock_services.h"

namespace engine::headless {

struct HarnessOptions {
    std::filesystem::path data_dir;  // the store file lives here
    std::vector<std::filesystem::path> asset_roots;
    std::filesystem::path catalogue_dir;  // empty: no catalogue (see load_catalogue_dir)
    std::uint32_t seed = 1;
    std::string language = "en";
    Size frame_size = kDesignSize;  // window pixels of the simulated view
    // When set, the game keeps an album in data_dir/album whose photos this draws.
    PhotoDrawer photo_drawer;
    PhotoSharer photo_sharer;
};

class Harness {
  public:
    explicit Harness(HarnessOptions options);
    ~Harness();

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] RecordingSoundPlayer& sound() { return sound_; }
    [[nodiscard]] ScriptedHost& host() { return host_; }
    [[nodiscard]] LogCapture& log() { return log_; }
    [[nodiscard]] FileStore& store() { return *store_; }
    [[nodiscard]] FixedDevice& device() { return device_; }
    // Null without a photo drawer.
    [[nodiscard]] FolderAlbum* album() { return album_.get(); }
    [[nodiscard]] const HarnessOptions& options() const { return options_; }

    void step_frames(int frames);
    // Whole frames covering `seconds` (rounded to the nearest frame).
    void step_seconds(double seconds);

    // Design points, origin bottom-left. Each call queues the event; it is delivered on the
    // next frame, which these calls run.
    void touch_down(Vec2 design, int id = 0);
    void touch_move(Vec2 design, int id = 0);
    void touch_up(Vec2 design, int id = 0);
    // Began, one frame, ended, one frame.
    void tap(Vec2 design);
    void key_released(int key_code);
    void key_back() { key_released(kKeyBack); }

    // Several events in one frame, the way the window player delivers everything pending before
    // it steps: between begin_together() and end_together() the calls above only queue (a tap
    // queues its began and its end), and end_together() runs the one frame that delivers them.
    void begin_together() { together_ = true; }
    void end_together();
    template <class F>
    void together(F&& events) {
        begin_together();
        events();
        end_together();
    }

    // The running scene's first child (the screen), or null.
    [[nodiscard]] Node* running_screen() const;
    template <class T>
    [[nodiscard]] T* screen() const {
        return dynamic_cast<T*>(running_screen());
    }

  private:
    void queue_touch(TouchPhase phase, Vec2 design, int id);
    // Runs the frame that delivers what was queued, unless events are being gathered.
    void deliver();

    HarnessOptions options_;
    RecordingSoundPlayer sound_;
    ScriptedHost host_;
    SeededRandom random_;
    LogCapture log_;
    FixedDevice device_;
    EstimatingTextMeasurer text_;
    std::unique_ptr<FileStore> store_;
    std::unique_ptr<FolderAlbum> album_;
    std::unique_ptr<Engine> engine_;
    bool together_ = false;
};

}  // namespace engine::headless
