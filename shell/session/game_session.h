// Start-up shared by the window player, the replay runner and the monkey, in the order the game
// expects: the services (made by the caller, most of them by a DesktopServices), the Engine,
// native_init(), initGLContextAttrs(); then the caller makes its window (honouring the GL
// attributes) and calls launch(), which runs applicationDidFinishLaunching().
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "game/app/Application.h"
#include "shell/session/options.h"

namespace desktop {

// The asset roots: the --assets folders, then the repository's assets folder.
struct AssetSetup {
    std::vector<std::filesystem::path> roots;
    std::filesystem::path fonts;  // the cut fonts; empty without them
};

// Fails (error set) when an --assets folder does not exist or no assets folder is found.
[[nodiscard]] std::optional<AssetSetup> resolve_assets(const Options& options, std::string& error);

// --data-dir, else the XDG default; created when missing. Fails with `error` set.
[[nodiscard]] std::optional<std::filesystem::path> resolve_data_dir(const Options& options,
                                                                    std::string& error);
// resolve_data_dir's folder; when there is none (no home, a folder that cannot be made), one
// warning on `err` and nullopt: the game then keeps its settings in memory, as it does when
// the store cannot be written.
[[nodiscard]] std::optional<std::filesystem::path> data_dir_or_memory(const Options& options,
                                                                      std::ostream& err);

// --lang, else the locale's language.
[[nodiscard]] std::string resolve_language(const Options& options);

class GameSession {
  public:
    // Builds the engine on `services` and the catalogue/ folders of the asset roots (an
    // earlier root's entries win; bad lines are reported as warnings through the log), resets
    // the process-wide state, then calls native_init() and initGLContextAttrs().
    GameSession(engine::Services services, const AssetSetup& assets);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] Application& app() { return *app_; }
    // applicationDidFinishLaunching().
    void launch();

  private:
    std::unique_ptr<engine::Engine> engine_;
    Application* app_ = nullptr;
};

}  // namespace desktop
