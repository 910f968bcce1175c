/*
 * Turns the command line into an Options value or one error text. parse_options() walks the
 * arguments once, looks each option up in option_table() and lets that entry's handler check and
 * store the value, while other words are collected as positional arguments. The mode is settled
 * after the walk, so options may stand before or after `replay`. The first problem found ends the
 * parsing, and what was stored in the options until then stays there, so callers must look at the
 * error first.
 */
#include "shell/session/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace desktop {
namespace {

// Both limits are inclusive and apply to width and height alike.
constexpr int kMinWindowSide = 64;
// A banner takes at most half the height: a smaller screen above it is no simulation of a
// phone's banner, and its buttons are too small to tap.
constexpr float kMinBannerScale = 0.5f;
constexpr int kMaxWindowSide = 8192;

// Accepts the text only if the number fills it: "12px" parses 12 but stops at the p, so it fails.
// from_chars also refuses leading spaces, a plus sign and numbers too large for T, and it ignores
// the locale. After a partial match `value` has already been overwritten, so use it only when the
// result is true.
template <class T>
bool parse_whole(std::string_view text, T& value) {
    if (text.empty()) {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Compares character ranges instead of calling isalpha(), so the result does not depend on the C
// locale. A longer form such as fr_FR is refused.
bool is_language_code(std::string_view code) {
    const auto ascii_letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return code.size() == 2 && ascii_letter(code[0]) && ascii_letter(code[1]);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // tolower() is undefined for negative values other than EOF, which a plain char above 127
        // can be; hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Applies the option's value to `options`; returns what is wrong with it, or "".
using ValueHandler = std::function<std::string(std::string_view value, Options& options)>;

// Stores the code in lower case, so FR and fr give the same language.
std::string set_language(std::string_view value, Options& options) {
    if (!is_language_code(value)) {
        return "--lang wants a two-letter language code such as en, got '" + std::string(value) +
               "'";
    }
    options.language = lower(value);
    return {};
}

std::string set_banner_scale(std::string_view value, Options& options) {
    float scale = 0;
    // from_chars also reads "nan" and "inf". A NaN would slip through both range comparisons, as
    // each is false for it, so isfinite() has to reject it. The message spells out the range, so
    // it must change together with kMinBannerScale.
    if (!parse_whole(value, scale) || !std::isfinite(scale) || scale < kMinBannerScale ||
        scale > 1.0f) {
        return "--banner-scale wants a number from 0.5 to 1, got '" + std::string(value) + "'";
    }
    options.banner_scale = scale;
    return {};
}

std::string set_seed(std::string_view value, Options& options) {
    // The 32-bit unsigned type sets the range: 4294967296 overflows and -1 is not read as a
    // number, so both fail in parse_whole().
    std::uint32_t seed = 0;
    if (!parse_whole(value, seed)) {
        return "--seed wants a whole number from 0 to 4294967295, got '" + std::string(value) + "'";
    }
    options.seed = seed;
    return {};
}

// Splits at the first x: 1280x720 gives 1280 and 720. In 1280x720x2 the height text is "720x2",
// which parse_whole() refuses. A capital X does not separate. The size is stored only after both
// sides have passed.
std::string set_window(std::string_view value, Options& options) {
    const auto x = value.find('x');
    int width = 0;
    int height = 0;
    if (x == std::string_view::npos || !parse_whole(value.substr(0, x), width) ||
        !parse_whole(value.substr(x + 1), height) || width < kMinWindowSide ||
        height < kMinWindowSide || width > kMaxWindowSide || height > kMaxWindowSide) {
        return "--window wants WIDTHxHEIGHT in pixels, each from " +
               std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
               ", got '" + std::string(value) + "'";
    }
    options.window = engine::Size(static_cast<float>(width), static_cast<float>(height));
    return {};
}

// Makes a handler that refuses an empty path, as written by `--trace=`, and otherwise leaves the
// storing to `set`. The handler keeps `name` as a view, so the name must outlive it; the table
// passes string literals.
ValueHandler path_setter(std::string_view name,
                         std::function<void(Options&, std::filesystem::path)> set) {
    return [name, set](std::string_view value, Options& options) -> std::string {
        if (value.empty()) {
            return std::string(name) + " wants a path, got an empty one";
        }
        set(options, std::filesystem::path(value));
        return {};
    };
}

// Exactly one of the two members is set in each table entry. parse_options() tests take_value and
// calls set_flag without a check when it is null.
struct OptionSpec {
    ValueHandler take_value;  // null for flags
    std::function<void(Options&)> set_flag;
};

// Built on the first call and then shared. std::less<> lets find() take a string_view without
// making a std::string. A new option needs an entry here and its line in usage(). Given twice,
// --assets adds a folder, while the other options with a value keep the last one.
const std::map<std::string, OptionSpec, std::less<>>& option_table() {
    static const std::map<std::string, OptionSpec, std::less<>> table = {
        {"--lang", {set_language, {}}},
        {"--data-dir",
         {path_setter("--data-dir", [](Options& o, std::filesystem::path p) { o.data_dir = p; }),
          {}}},
        {"--assets",
         {path_setter("--assets",
                      [](Options& o, std::filesystem::path p) { o.assets.push_back(p); }),
          {}}},
        {"--banner-scale", {set_banner_scale, {}}},
        {"--mute", {{}, [](Options& o) { o.mute = true; }}},
        {"--verbose", {{}, [](Options& o) { o.verbose = true; }}},
        {"--seed", {set_seed, {}}},
        {"--window", {set_window, {}}},
        {"--trace",
         {path_setter("--trace", [](Options& o, std::filesystem::path p) { o.trace = p; }), {}}},
        {"--shots",
         {path_setter("--shots", [](Options& o, std::filesystem::path p) { o.shots = p; }), {}}},
    };
    return table;
}

}  // namespace

std::optional<std::string_view> option_value(const std::vector<std::string_view>& args,
                                             std::size_t& i, std::string& error) {
    const std::string_view arg = args[i];
    const auto equals = arg.find('=');
    // Only the first '=' splits, so a value may hold more of them. `--lang=` yields an empty
    // value, not a missing one, and the handler judges it.
    if (equals != std::string_view::npos) {
        return arg.substr(equals + 1);
    }
    if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, even if it starts with a dash. Moving
        // i here keeps the caller's loop from reading the value again as an argument of its own.
        return args[++i];
    }
    error = std::string(arg) + " needs a value";
    return std::nullopt;
}

ParsedOptions parse_options(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    std::vector<std::string_view> positional;
    bool help = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Remembered instead of returned, so a bad option elsewhere on the line is still
            // reported in place of the help.
            help = true;
            continue;
        }
        // A lone "-" and an empty argument count as positional.
        if (!arg.starts_with("-") || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        const auto equals = arg.find('=');
        // Without an '=' the length is npos, and substr() then gives the whole argument.
        const std::string_view name = arg.substr(0, equals);
        const auto entry = option_table().find(name);
        if (entry == option_table().end()) {
            parsed.error = "unknown option '" + std::string(name) + "'";
            return parsed;
        }
        if (!entry->second.take_value) {
            // A flag refuses even an empty value, so `--mute=` is an error.
            if (equals != std::string_view::npos) {
                parsed.error = std::string(name) + " takes no value";
                return parsed;
            }
            entry->second.set_flag(options);
            continue;
        }
        // On failure option_value() has already filled in parsed.error.
        const auto value = option_value(args, i, parsed.error);
        if (!value) {
            return parsed;
        }
        if (std::string what = entry->second.take_value(*value, options); !what.empty()) {
            parsed.error = std::move(what);
            return parsed;
        }
    }

    // Comes before the checks on positional arguments, so `replay --help` shows the help although
    // the script is missing.
    if (help) {
        options.mode = Mode::help;
        return parsed;
    }
    if (!positional.empty() && positional[0] == "replay") {
        // The list counts the word `replay` itself: 2 means one script. The message reads
        // positional[2] only when there are at least 3 entries.
        if (positional.size() != 2) {
            parsed.error = positional.size() < 2 ? "replay needs a SCRIPT"
                                                 : "replay takes one SCRIPT, got '" +
                                                       std::string(positional[2]) + "' as well";
            return parsed;
        }
        options.mode = Mode::replay;
        options.script = std::filesystem::path(positional[1]);
        return parsed;
    }
    if (!positional.empty()) {
        parsed.error = "unexpected argument '" + std::string(positional[0]) + "'";
        return parsed;
    }
    // Reached only in play mode, since help and replay have returned above. With both options
    // given, the message names --trace.
    if (options.trace || options.shots) {
        parsed.error =
            std::string(options.trace ? "--trace" : "--shots") + " only goes with replay";
    }
    return parsed;
}

// The text is fixed: limits and defaults in it do not follow the constants above and must be
// edited with them. parse_options() itself does not accept `monkey` or `sounds`; it would report
// either as an unexpected argument.
std::string usage() {
    return R"(Usage:
  quillora [OPTIONS]                 play Quillora in a window
  quillora replay SCRIPT [OPTIONS]   run a replay script without a window
  quillora monkey [OPTIONS]          random events headless (quillora monkey --help)
  quillora sounds --out DIR          write every sound as a WAV file (quillora sounds --help)

Options:
  --lang CODE         device language, two letters (default: from LC_ALL, LC_MESSAGES or
                      LANG, else en)
  --data-dir DIR      where the saved game lives (default: $XDG_DATA_HOME/quillora or
                      ~/.local/share/quillora; a replay without it uses a fresh temporary folder)
  --assets DIR        look for images, sounds, effects and fonts here first; may be
                      repeated
  --banner-scale F    simulate a banner advert: the host answers 1.0 for the first second,
                      then F (0.5 <= F <= 1), and shows a banner strip below the shrunk
                      screen
  --mute              no sound
  --verbose           print the game's debug lines to stderr
  --seed N            seed of the random source (default: 1 in a replay, random in play)
  --window WxH        window size in pixels (default: the design fitted to the display)
  --trace FILE        replay: write a JSON-lines trace of the run
  --shots DIR         replay: folder for the screenshots of 'shot' lines (default: .)
  -h, --help          show this help

In the window: mouse or touch plays, Escape or Backspace is the back key, F12 saves a
screenshot to your pictures folder.

Replay script, one command a line, '#' starts a comment; points are design points
(768 x 1024, origin bottom-left); a NAME holding spaces is written in double quotes:
  wait SECONDS | frames N          let the game run
  tap X Y                          touch and lift, a frame after each
  down X Y | move X Y | up X Y     one touch phase, then a frame
  drag X1 Y1 X2 Y2 STEPS           down, STEPS moves (a frame each), up
  slide X1 Y1 X2 Y2 STEPS          only the moves, of a touch that a down began
  tap-image NAME                   tap the top-most shown picture NAME
  key back                         the back key, then a frame
  background | foreground          the application leaves and comes back
  shot NAME                        NAME.png of this frame into the --shots folder
  nodes                            the screen's nodes into the trace
  together ... end                 the taps, touches and keys between arrive in one frame

Exit status: 0 done, 1 failed to run, 2 bad command line or replay script.
)";
}

}  // namespace desktop
