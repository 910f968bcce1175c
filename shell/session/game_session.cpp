/*
 * Turns parsed options into the folders and language a run needs, then builds the engine and the
 * application on them. The resolve functions report a failure through an empty optional and an
 * error text, so the caller decides whether it is fatal; data_dir_or_memory() makes it a warning.
 * The GameSession constructor loads the catalogues, creates the engine, resets the globals and
 * only then calls native_init().
 */
#include "shell/session/game_session.h"

#include <system_error>

#include "engine/formats/catalogue.h"
#include "game/state/globals.h"
#include "shell/session/paths.h"

#ifndef QUILLORA_ASSETS_DIR
// Must be a string literal, because resolve_assets() joins it to the literals beside it in its
// message.
#define QUILLORA_ASSETS_DIR ""
#endif
#ifndef QUILLORA_FONTS_DIR
#define QUILLORA_FONTS_DIR ""
#endif

namespace desktop {
namespace fs = std::filesystem;

std::optional<AssetSetup> resolve_assets(const Options& options, std::string& error) {
    AssetSetup setup;
    for (const fs::path& dir : options.assets) {
        std::error_code code;
        // The error_code form does not throw: a folder that cannot be examined counts as missing.
        if (!fs::is_directory(dir, code)) {
            error = "--assets " + dir.string() + ": no such folder";
            return std::nullopt;
        }
        setup.roots.push_back(dir);
    }
    const auto found = find_assets_dir(executable_path(), QUILLORA_ASSETS_DIR);
    if (!found) {
        error = "cannot find the game's assets folder (looked next to " +
                executable_path().string() + " and in " QUILLORA_ASSETS_DIR ")";
        return std::nullopt;
    }
    setup.roots.push_back(*found);
    // May be empty; missing fonts do not make the set-up fail.
    setup.fonts = find_fonts_dir(executable_path(), QUILLORA_FONTS_DIR);
    return setup;
}

std::optional<fs::path> resolve_data_dir(const Options& options, std::string& error) {
    const auto dir = options.data_dir ? options.data_dir : default_data_dir(process_env());
    if (!dir) {
        error = "no home folder to keep the saved game in; use --data-dir";
        return std::nullopt;
    }
    std::error_code code;
    fs::create_directories(*dir, code);
    std::error_code checked;
    // This check decides, not the result of create_directories(). It has its own error code so
    // that the reason in `code` survives for the message.
    if (!fs::is_directory(*dir, checked)) {
        error = "cannot make the data folder " + dir->string() +
                (code ? ": " + code.message() : std::string());
        return std::nullopt;
    }
    return dir;
}

std::optional<fs::path> data_dir_or_memory(const Options& options, std::ostream& err) {
    std::string error;
    auto dir = resolve_data_dir(options, error);
    if (!dir) {
        err << "quillora: " << error << "; keeping settings in memory\n";
    }
    return dir;
}

std::string resolve_language(const Options& options) {
    return options.language.empty() ? locale_language(process_env()) : options.language;
}

GameSession::GameSession(engine::Services services, const AssetSetup& assets) {
    engine::EngineConfig config;
    config.services = services;
    config.asset_roots = engine::AssetRoots(assets.roots);
    std::vector<std::string> errors;
    // Later entries replace earlier ones, so the roots go in reverse: an --assets folder's own
    // catalogue/ overrides the repository's, as its image files do.
    for (auto root = assets.roots.rbegin(); root != assets.roots.rend(); ++root) {
        std::error_code code;
        // An --assets folder may lack a catalogue/, as resolve_assets() only checks that the
        // folder exists.
        if (fs::is_directory(*root / "catalogue", code)) {
            engine::load_catalogue_dir(*root / "catalogue", config.catalogue, errors);
        }
    }
    // Bad catalogue lines do not stop the start-up; services.log must be set, since it is used
    // here unchecked.
    for (const std::string& message : errors) {
        services.log->write(engine::LogLevel::warning, "assets", message);
    }
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    // A session is a new process as far as the game can tell.
    globals::reset_process_state();
    app_ = &native_init();
    app_->initGLContextAttrs();
}

// Frees the engine; app_ is a plain pointer that the session does not delete.
GameSession::~GameSession() = default;

void GameSession::launch() {
    app_->applicationDidFinishLaunching();
}

}  // namespace desktop
