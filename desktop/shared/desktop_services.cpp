/*
 * Builds the game's services and chooses which form of each the game sees: the traced wrapper when
 * there is a trace, else the plain object, and the file store when there is a data folder, else
 * the one in memory. services() hands them out as pointers into this object, which must therefore
 * outlive the game. A photo is drawn by the camera through the album's first callback; sharing it
 * goes through the second to the host, with save_copy() as the action to run.
 */
#include "desktop/shared/desktop_services.h"

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "game/state/globals.h"
#include "shell/host/host_words.h"
#include "shell/session/paths.h"

namespace desktop {
namespace {

// `inner` wrapped in a Traced writing to `trace`, or nothing without a trace.
template <class Traced, class Inner>
std::optional<Traced> traced(Inner& inner, TraceWriter* trace) {
    // The wrapper is built directly inside the returned optional, so a Traced type need not be
    // copyable or movable.
    if (trace == nullptr) {
        return std::nullopt;
    }
    return std::optional<Traced>(std::in_place, inner, *trace);
}

// The saved game's photos, beside its store.
constexpr const char* kAlbumFolder = "album";

// Where a shared photo's copy goes: the pictures folder's Quillora/ in play; in a replay (and
// the monkey) the data folder's Pictures/Quillora/, so that a run never writes into the
// player's own folders.
std::filesystem::path shared_photos_folder(HostMode mode, const std::filesystem::path& data_dir) {
    // Play also ends up in the data folder when no pictures folder is found: a data folder /tmp/q
    // gives /tmp/q/Pictures/Quillora.
    if (mode == HostMode::play) {
        if (const auto pictures = pictures_dir(process_env())) {
            return *pictures / "Quillora";
        }
    }
    return data_dir / "Pictures" / "Quillora";
}

}  // namespace

double running_engine_time() {
    const engine::Engine* engine = engine::Engine::current();
    return engine ? engine->time() : 0.0;
}

// Some initialisers call member functions on the half-built object, so the order of the fields
// matters. log() needs console_ and traced_log_ before the host is made, and kept_store() needs
// file_store_ and memory_store_ before the traced store is.
DesktopServices::DesktopServices(const Options& options, std::ostream& err,
                                 const AssetSetup& assets,
                                 const std::optional<std::filesystem::path>& data_dir,
                                 engine::RandomSource& random, HostPresenter& presenter,
                                 DesktopServicesOptions setup)
    : console_(err, options.verbose),
      traced_log_(traced<TracingLogSink>(console_, setup.trace)),
      device_(resolve_language(options)),
      file_store_(data_dir ? std::optional<engine::FileStore>(
                                 std::in_place, *data_dir / engine::kStoreFileName,
                                 setup.store_reports_to_console ? &console_ : nullptr)
                           : std::nullopt),
      traced_store_(traced<TracingStore>(kept_store(), setup.trace)),
      host_(DesktopHostOptions{setup.mode, globals::AppActivityClassName, options.banner_scale,
                               engine::AssetRoots(assets.roots)},
            presenter, log()),
      traced_host_(traced<TracingHost>(host_, setup.trace)),
      random_(random),
      roots_(assets.roots),
      fonts_(roots_, assets.fonts),
      text_(fonts_),
      camera_(fonts_),
      album_(data_dir ? make_album(*data_dir, setup) : std::nullopt),
      traced_album_(album_ ? traced<TracingAlbum>(*album_, setup.trace) : std::nullopt) {
    // Given as functions, not values, because no engine need be running yet: the clock looks up
    // the current engine at each call and reads 0 until there is one.
    host_.set_clock(running_engine_time);
    host_.set_language(game_language);
}

// The initialisers are positional and must follow the field order of engine::Services. The album
// pointer is null without a data folder.
engine::Services DesktopServices::services(engine::SoundPlayer& sound) {
    return engine::Services{&sound,   &store(), &game_host(), &log(),
                            &random_, &device_, &text_,       album()};
}

engine::LogSink& DesktopServices::log() {
    // The cast gives both branches the base type; the two log classes have no common type of their
    // own.
    return traced_log_ ? static_cast<engine::LogSink&>(*traced_log_) : console_;
}

engine::Store& DesktopServices::kept_store() {
    return file_store_ ? static_cast<engine::Store&>(*file_store_) : memory_store_;
}

engine::Store& DesktopServices::store() {
    return traced_store_ ? static_cast<engine::Store&>(*traced_store_) : kept_store();
}

void DesktopServices::save_copy(const std::filesystem::path& folder, const std::string& name,
                                const std::filesystem::path& file) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // This call sets `code` anew, so the test below covers both steps: if the folder could not be
    // made, the copy into it fails too. A photo shared again under the same name replaces the
    // earlier copy.
    std::filesystem::copy_file(file, folder / name,
                               std::filesystem::copy_options::overwrite_existing, code);
    if (code) {
        log().write(engine::LogLevel::warning, "host",
                    "the photo cannot be saved in " + folder.string() + ": " + code.message());
        return;
    }
    host_.note_words("photo_saved", {{"folder", folder.string()}});
}

// An album needs the data folder: with the settings in memory there is none, and no camera.
std::optional<engine::FolderAlbum> DesktopServices::make_album(
    const std::filesystem::path& data_dir, const DesktopServicesOptions& setup) {
    // Called while the constructor runs, and the callbacks keep `this`, which holds good because
    // the class can be neither copied nor moved. The setting and the folder are captured by value,
    // since `setup` does not last beyond construction.
    return std::optional<engine::FolderAlbum>(
        std::in_place, data_dir / kAlbumFolder,
        [this, pixels = setup.photo_pixels](std::span<const engine::Node* const> subject,
                                            engine::Rect frame, const std::filesystem::path& file,
                                            std::string& error) {
            return pixels ? camera_.draw(subject, frame, file, error)
                          : camera_.draw_blank(file, error);
        },
        [this, shared = shared_photos_folder(setup.mode, data_dir)](
            const std::string& name, const std::filesystem::path& file) {
            // The action carries its own copies of the name and paths, so it does not depend on
            // the callback's arguments still existing when the host runs it.
            host_.share_photo([this, shared, name, file] { save_copy(shared, name, file); });
        });
}

engine::PhotoAlbum* DesktopServices::album() {
    if (traced_album_) {
        return &*traced_album_;
    }
    return album_ ? &*album_ : nullptr;
}

// What the game asks of its host passes through the trace; host() returns the plain one, so calls
// made on it by the callers bypass the wrapper.
engine::Host& DesktopServices::game_host() {
    return traced_host_ ? static_cast<engine::Host&>(*traced_host_) : host_;
}

}  // namespace desktop
