// The services the window player, the replay runner and the monkey give the game, made once in
// one order: the console log (and, in a replay, the tracing log over it), the device, the store
// in the data folder (in memory when there is none), the desktop host, the asset roots, the
// fonts and the text measurer, and the photo album in the data folder's album/.
//
// Three parts stay with the caller, made before these and passed in: the random source (each
// run has its own seed's default, and the window's prompts draw from it too), the host's
// presenter, and the sound player, handed to services() (the window's needs the asset roots made
// here). The caller makes its GameSession after the sound player, so the engine goes first.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "desktop/shared/photo_camera.h"
#include "engine/headless/headless.h"
#include "engine/platform/file_store.h"
#include "engine/platform/folder_album.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/text_measurer.h"
#include "engine/stock/stock_services.h"
#include "shell/host/desktop_host.h"
#include "shell/session/console_log.h"
#include "shell/session/game_session.h"
#include "shell/session/options.h"
#include "shell/trace/trace_writer.h"
#include "shell/trace/tracing_services.h"

namespace desktop {

// The running engine's time in seconds, 0 while none runs: the clock of the host, the window's
// notes and the monkey's trace.
[[nodiscard]] double running_engine_time();

struct DesktopServicesOptions {
    HostMode mode = HostMode::play;
    // When set, what the game does with its log, store and host is written to it (a replay,
    // which wraps its own sound player the same way).
    TraceWriter* trace = nullptr;
    // The store reports to the console log under its own tag; else through engine::warn.
    bool store_reports_to_console = false;
    // False: the album's photos are blank pictures of the photo size. The monkey plays the
    // game's rules; drawing a photo would take it longer than a frame under the sanitizers.
    bool photo_pixels = true;
};

class DesktopServices {
  public:
    // `err`, `random`, `presenter` and a trace in `setup` must outlive the services. Without
    // a `data_dir` the store is kept in memory only.
    DesktopServices(const Options& options, std::ostream& err, const AssetSetup& assets,
                    const std::optional<std::filesystem::path>& data_dir,
                    engine::RandomSource& random, HostPresenter& presenter,
                    DesktopServicesOptions setup);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // What the game runs on, with `sound` as its sound player.
    [[nodiscard]] engine::Services services(engine::SoundPlayer& sound);

    // The game's log: the console, through the trace when there is one.
    [[nodiscard]] engine::LogSink& log();
    [[nodiscard]] DesktopHost& host() { return host_; }
    [[nodiscard]] const engine::AssetRoots& roots() const { return roots_; }
    [[nodiscard]] engine::sdl::SdlFonts& fonts() { return fonts_; }

  private:
    // The file store, else the one in memory; store() is it, traced in a replay.
    [[nodiscard]] engine::Store& kept_store();
    [[nodiscard]] engine::Store& store();
    [[nodiscard]] engine::Host& game_host();
    [[nodiscard]] engine::PhotoAlbum* album();
    [[nodiscard]] std::optional<engine::FolderAlbum> make_album(
        const std::filesystem::path& data_dir, const DesktopServicesOptions& setup);
    // A shared photo's copy in `folder`, and a note saying where.
    void save_copy(const std::filesystem::path& folder, const std::string& name,
                   const std::filesystem::path& file);

    ConsoleLog console_;
    std::optional<TracingLogSink> traced_log_;
    engine::FixedDevice device_;
    std::optional<engine::FileStore> file_store_;
    engine::MemoryStore memory_store_;  // when there is no data folder
    std::optional<TracingStore> traced_store_;
    DesktopHost host_;
    std::optional<TracingHost> traced_host_;
    engine::RandomSource& random_;
    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
    engine::sdl::SdlTextMeasurer text_;
    PhotoCamera camera_;
    std::optional<engine::FolderAlbum> album_;
    std::optional<TracingAlbum> traced_album_;
};

}  // namespace desktop
