/*
 * Writes the game's sounds to a folder as WAV files and prints one line on each. run_sounds_cli
 * parses the arguments, finds the asset folders and makes the output folder, and only then hands
 * the chosen sounds one by one to export_sound. That function takes a sound from recipe text
 * through parsing and rendering to a file on disk. Bad arguments or assets end the run before
 * anything is written, while a sound that fails is reported and the rest still go ahead.
 */
#include "desktop/sounds/sound_export.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <variant>

#include "engine/sound_bank.h"
#include "engine/synth.h"
#include "game/state/sound_files.h"
#include "shell/session/game_session.h"
#include "shell/session/options.h"

namespace desktop {
namespace fs = std::filesystem;

namespace {

struct SoundsOptions {
    // Unset until --out is read. After a successful parse without --help it is set, which
    // run_sounds_cli relies on when it dereferences it.
    std::optional<fs::path> out;
    std::vector<std::string> only;  // the sounds to write, by name ("click", "voice/giggle")
    Options common;                 // only its --assets folders
    bool help = false;
};

// Fills `options` and gives back an empty string, or the text of the first error, at which parsing
// stops with `options` partly filled.
std::string parse_sounds_options(const std::vector<std::string_view>& args,
                                 SoundsOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Parsing goes on after --help, so an unknown argument later on the line is still an
        // error.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // Cuts "--out=DIR" down to "--out". Without an '=' find gives npos and substr keeps the
        // whole argument.
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name != "--out" && name != "--assets" && name != "--only") {
            return "unknown argument '" + std::string(arg) + "'";
        }
        std::string error;
        const auto value = option_value(args, i, error);
        if (!value) {
            return error;
        }
        if (value->empty()) {
            return std::string(name) +
                   (name == "--only" ? " wants a sound's name" : " wants a folder") +
                   ", got an empty one";
        }
        // --only and --assets add up when repeated; for --out the last one wins.
        if (name == "--only") {
            options.only.emplace_back(*value);
        } else if (name == "--out") {
            options.out = fs::path(*value);
        } else {
            options.common.assets.emplace_back(*value);
        }
    }
    // Asking for help lifts the need for a folder.
    if (!options.help && !options.out) {
        return "sounds needs --out DIR";
    }
    return {};
}

// The stream keeps its failed state, so the one check at the end covers opening, writing and
// closing. Closing comes first because buffered bytes may only reach the disk then, and a full
// disk would show up there.
bool write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

// Renders one sound's recipe into `dir`; false (with the reason on `err`) when it fails.
bool export_sound(std::string_view file, const engine::AssetRoots& roots, const fs::path& dir,
                  std::ostream& out, std::ostream& err) {
    const std::string recipe_name = engine::SoundBank::recipe_file(file);
    const auto recipe_path = roots.find(recipe_name);
    const auto text =
        recipe_path ? engine::read_file(*recipe_path, engine::kMaxRecipeBytes) : std::nullopt;
    // A recipe that is not found and one that cannot be read both end here with the same message.
    if (!text) {
        err << "quillora sounds: " << file << ": no recipe " << recipe_name << '\n';
        return false;
    }
    // The clock starts after the recipe has been read, so the time covers parsing and rendering
    // but not the disk.
    const auto started = std::chrono::steady_clock::now();
    const auto parsed = engine::parse_sound_recipe(*text, recipe_path->string());
    // `parsed` holds either an error text or a recipe; returning here is what makes the std::get
    // below valid.
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        err << "quillora sounds: " << *error << '\n';
        return false;
    }
    const engine::RenderedSound sound = engine::render_sound(std::get<engine::SoundRecipe>(parsed));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    // Keeps the subfolder: "voice/giggle.mp3" becomes "voice/giggle.wav", so the folder made below
    // is DIR/voice.
    const fs::path name = fs::path(file).replace_extension(".wav");
    const fs::path target = dir / name;
    // The code is not looked at, since a folder that could not be made shows as a failed write
    // just after.
    std::error_code code;
    fs::create_directories(target.parent_path(), code);
    if (!write_bytes(target, engine::wav_file_bytes(sound.samples))) {
        err << "quillora sounds: cannot write " << target.string() << '\n';
        return false;
    }
    // snprintf cuts a longer line to 159 characters and the closing null.
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %6.2f s%s  %5.1f LUFS  rendered in %.1f ms",
                  name.generic_string().c_str(),
                  static_cast<double>(sound.samples.size()) / engine::kSampleRate,
                  sound.loops ? " loop" : "     ",
                  static_cast<double>(engine::loudness_lufs(sound.samples, sound.loops)), ms);
    out << line;
    if (roots.find(file)) {
        out << "  (the recording " << file << " plays in the game instead)";
    }
    out << '\n';
    return true;
}

}  // namespace

std::string sounds_usage() {
    return R"(Usage: quillora sounds --out DIR [--only NAME]... [--assets DIR]...

Renders the recipe (assets/sounds/NAME.sound) of every sound the game plays and writes it to
DIR as a 16-bit mono 44.1 kHz WAV file named after the sound without its .mp3 (DIR/click.wav,
DIR/shower.wav, ...), and the heroine's voices (assets/sounds/voice/NAME.sound) as
DIR/voice/NAME.wav. Each line printed gives the length, "loop" for a sound that repeats
seamlessly, its loudness as the ear weighs it (LUFS: the loudest 400 ms of a short sound, the
whole of a loop) and the time it took to render. A recording under
the game's own file name (click.mp3) plays in the game in place of its recipe; the recipe is
written all the same.

Options:
  --out DIR           the folder to write to (made when missing)
  --only NAME         write only this sound (click, voice/giggle, ...); may be repeated
  --assets DIR        look for recipes here first (DIR/sounds/NAME.sound); may be repeated
  -h, --help          show this help

Exit status: 0 all written, 1 a recipe or a file failed (the others are still written) or
an --only names no sound of the game, 2 bad command line.
)";
}

int run_sounds_cli(const std::vector<std::string_view>& args, std::ostream& out,
                   std::ostream& err) {
    SoundsOptions options;
    if (const std::string error = parse_sounds_options(args, options); !error.empty()) {
        err << "quillora sounds: " << error << "\n(quillora sounds --help lists the options)\n";
        return kUsageError;
    }
    if (options.help) {
        out << sounds_usage();
        return 0;
    }
    std::string error;
    const auto assets = resolve_assets(options.common, error);
    if (!assets) {
        err << "quillora sounds: " << error << '\n';
        return kUsageError;
    }
    // Passing a code keeps the filesystem calls from throwing. The is_directory test decides, so a
    // folder that already exists is fine and a plain file of that name is refused.
    std::error_code code;
    fs::create_directories(*options.out, code);
    if (!fs::is_directory(*options.out, code)) {
        err << "quillora sounds: cannot make the folder " << options.out->string() << '\n';
        return 1;
    }
    const engine::AssetRoots roots(assets->roots);
    bool all = true;
    using Files = std::span<const std::string_view>;
    // Starts with every requested name and loses each one that matches a sound. Being a set, it
    // reports a name given twice once.
    std::set<std::string> unmatched(options.only.begin(), options.only.end());
    for (const Files files : {Files(sound_files::kAll), Files(sound_files::kVoices)}) {
        for (const std::string_view file : files) {
            // "voice/giggle.mp3" gives "voice/giggle", the form --only takes, with forward slashes
            // on every platform.
            const std::string name = fs::path(file).replace_extension().generic_string();
            if (!options.only.empty() &&
                std::find(options.only.begin(), options.only.end(), name) == options.only.end()) {
                continue;
            }
            // Erased before the export, so a sound that fails to render is not also reported as
            // unknown.
            unmatched.erase(name);
            // export_sound stands left of && so that it still runs once `all` is false; swapped,
            // the first failure would skip all later sounds.
            all = export_sound(file, roots, *options.out, out, err) && all;
        }
    }
    for (const std::string& name : unmatched) {
        err << "quillora sounds: the game plays no sound named '" << name << "'\n";
        all = false;
    }
    return all ? 0 : 1;
}

}  // namespace desktop
