// The sounds the game plays, by the file name it asks for ("click.mp3"). A recording under that
// name in the asset roots wins, as a real picture wins over drawn art; otherwise the recipe
// "sounds/click.sound" is rendered (engine/synth.h) once and kept.
//
// Safe to share between threads: each sound is looked up and rendered once, by whichever thread
// asks first; another thread asking meanwhile waits for it.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets.h"
#include "engine/synth.h"

namespace engine {

class SoundBank {
  public:
    struct Source {
        std::optional<std::filesystem::path> recording;
        std::shared_ptr<const RenderedSound> rendered;
        std::string error;  // neither of them: why (no file and no recipe, or a bad recipe)
    };

    // `roots` must outlive the bank.
    explicit SoundBank(const AssetRoots& roots) : roots_(roots) {}

    // What plays for the file; renders its recipe first when it has not been yet.
    [[nodiscard]] Source find(std::string_view file);
    // True once find() has been answered for the file, so that it would not wait.
    [[nodiscard]] bool ready(std::string_view file);
    // Renders about `voice_seconds` more of the file's recipe (see SoundRender::step), or once
    // they are all rendered one stage of its finishing; true once find() would not wait. For a
    // caller on one thread that shares the bank with no other.
    bool render_some(std::string_view file, float voice_seconds);
    // Whether the file has a recording or a recipe, without reading either.
    [[nodiscard]] bool exists(std::string_view file) const;

    // "sounds/click.sound" for "click.mp3".
    [[nodiscard]] static std::string recipe_file(std::string_view file);

  private:
    struct Entry {
        std::once_flag once;
        std::atomic<bool> done{false};
        bool resolved = false;  // looked up: `source` holds the recording or the error, or
        std::unique_ptr<SoundRender> render;  // the recipe being rendered
        Source source;
    };
    Entry& entry(std::string_view file);
    void resolve(std::string_view file, Entry& entry) const;

    const AssetRoots& roots_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

}  // namespace engine
