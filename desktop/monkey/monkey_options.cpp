/*
 * Turns the words after "monkey" into a MonkeyOptions, or into one error text that ends the parse
 * at the first fault. Each option the monkey owns has a table entry whose setter checks the text
 * and writes one field; whatever the table does not know is gathered and handed to parse_options.
 * The arguments are walked twice, for the profile and then for the rest, since the child profile
 * overwrites all six shares. Checks that need several options together, such as the sum of the
 * shares, come after both walks.
 */
#include "desktop/monkey/monkey_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace desktop {
namespace {

// Accepts the text only when all of it is one number that fits T. from_chars skips no leading
// spaces and takes no plus sign, so " 5" and "+5" are refused.
template <class T>
bool parse_whole(std::string_view text, T& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character it cannot use: "50%" gives 50 with
    // ptr at the '%', and only the comparison with the end refuses it. A number too large for T
    // fails through ec.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Applies the value; returns what is wrong with it, or "".
using Setter = std::function<std::string(std::string_view value, MonkeyOptions& options)>;

// One maker serves all six shares: the member pointer says which field the setter writes. The name
// is captured by value because the setter stays in the static table long after this call has
// returned.
Setter percent(std::string name, int MonkeyOptions::*field) {
    return [name, field](std::string_view value, MonkeyOptions& options) -> std::string {
        int p = 0;
        if (!parse_whole(value, p) || p < 0 || p > 100) {
            return name + " wants a whole percentage from 0 to 100, got '" + std::string(value) +
                   "'";
        }
        // Reached only by a value that passed the checks, so a refused one leaves the field as it
        // was.
        options.*field = p;
        return {};
    };
}

// Checks only that there is some text. The file is not opened or looked for here, so a path that
// cannot be written passes the parse.
Setter path(std::string name, std::optional<std::filesystem::path> MonkeyOptions::*field) {
    return [name, field](std::string_view value, MonkeyOptions& options) -> std::string {
        if (value.empty()) {
            return name + " wants a path, got an empty one";
        }
        options.*field = std::filesystem::path(value);
        return {};
    };
}

std::string set_events(std::string_view value, MonkeyOptions& options) {
    long events = 0;
    // Both ends of the range are allowed. Zero is refused, and a number too long for a long
    // already fails in parse_whole, before the range is compared.
    if (!parse_whole(value, events) || events < 1 || events > kMaxMonkeyEvents) {
        return "--events wants a whole number from 1 to " + std::to_string(kMaxMonkeyEvents) +
               ", got '" + std::string(value) + "'";
    }
    options.events = events;
    return {};
}

// The shares a profile plays with. The child mostly rubs and taps, and presses back only when
// bored (MonkeyEvents' bored_back), so that a visit lasts long enough to finish an activity.
void apply_profile(MonkeyProfile profile, MonkeyOptions& options) {
    options.profile = profile;
    if (profile == MonkeyProfile::child) {
        // All six shares are set, so that none of the defaults stays in the mix. They add up to
        // 90, which leaves 10 percent for waits.
        options.pct_tap = 20;
        options.pct_drag = 5;
        options.pct_back = 0;
        options.pct_lifecycle = 1;
        options.pct_burst = 0;
        options.pct_rub = 64;
    }
}

std::string set_profile(std::string_view value, MonkeyOptions& options) {
    if (value == "random") {
        apply_profile(MonkeyProfile::random, options);
    } else if (value == "child") {
        apply_profile(MonkeyProfile::child, options);
    } else {
        return "--profile wants random or child, got '" + std::string(value) + "'";
    }
    return {};
}

// Built at the first call and shared by later ones. std::less<> lets find() take a string_view
// without making a string of it. A new option of the monkey's own needs an entry here, or it goes
// to the common parser.
const std::map<std::string, Setter, std::less<>>& monkey_table() {
    static const std::map<std::string, Setter, std::less<>> table = {
        {"--events", set_events},
        {"--pct-tap", percent("--pct-tap", &MonkeyOptions::pct_tap)},
        {"--pct-drag", percent("--pct-drag", &MonkeyOptions::pct_drag)},
        {"--pct-back", percent("--pct-back", &MonkeyOptions::pct_back)},
        {"--pct-lifecycle", percent("--pct-lifecycle", &MonkeyOptions::pct_lifecycle)},
        {"--pct-burst", percent("--pct-burst", &MonkeyOptions::pct_burst)},
        {"--pct-rub", percent("--pct-rub", &MonkeyOptions::pct_rub)},
        {"--script-out", path("--script-out", &MonkeyOptions::script_out)},
        {"--trace", path("--trace", &MonkeyOptions::trace)},
    };
    return table;
}

}  // namespace

ParsedMonkeyOptions parse_monkey_options(const std::vector<std::string_view>& args) {
    ParsedMonkeyOptions parsed;
    MonkeyOptions& options = parsed.options;
    // The profile first, so that the --pct options change its shares wherever they stand.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Only the part before '=' is compared. Without an '=' find() gives npos and substr keeps
        // the whole word, so "--profile=child" and a bare "--profile" both match.
        if (args[i].substr(0, args[i].find('=')) != "--profile") {
            continue;
        }
        const auto value = option_value(args, i, parsed.error);
        if (!value) {
            return parsed;
        }
        if (std::string what = set_profile(*value, options); !what.empty()) {
            parsed.error = std::move(what);
            return parsed;
        }
    }
    // What is not the monkey's own goes to the common parser, in its order.
    std::vector<std::string_view> common;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto equals = arg.find('=');
        // Taken out here because the table has no entry for it, and it would otherwise be passed
        // on to the common parser.
        if (arg.substr(0, equals) == "--profile") {
            (void)option_value(args, i, parsed.error);  // applied above
            continue;
        }
        // A word the table does not know is passed on unchanged, and so is a value standing after
        // it as its own word: "--seed 7" arrives in common as two entries, still side by side.
        const auto own = monkey_table().find(arg.substr(0, equals));
        if (own == monkey_table().end()) {
            common.push_back(arg);
            continue;
        }
        const auto value = option_value(args, i, parsed.error);
        if (!value) {
            return parsed;
        }
        // An option given twice runs its setter twice, so the later value stands.
        if (std::string what = own->second(*value, options); !what.empty()) {
            parsed.error = std::move(what);
            return parsed;
        }
    }

    const ParsedOptions shared = parse_options(common);
    if (!shared.ok()) {
        parsed.error = shared.error;
        return parsed;
    }
    options.common = shared.options;
    // Help returns before the checks below, so it is still shown when the shares add up to too
    // much. A bad value for one of the monkey's own options has already ended the parse by then.
    if (options.common.mode == Mode::help) {
        options.help = true;
        return parsed;
    }
    if (options.common.mode != Mode::play) {
        parsed.error = "monkey takes no replay script";
        return parsed;
    }
    // The sum is known only once every option is read, so no setter can check it. With the default
    // shares, "--pct-tap 60" gives 60 + 20 + 5 + 2 + 8 + 0 = 95 and passes, while "--pct-tap 70"
    // gives 105 and is refused.
    if (options.pct_tap + options.pct_drag + options.pct_back + options.pct_lifecycle +
            options.pct_burst + options.pct_rub >
        100) {
        parsed.error =
            "--pct-tap, --pct-drag, --pct-back, --pct-lifecycle, --pct-burst and --pct-rub add up "
            "to more than 100";
        return parsed;
    }
    // Filled in only when no seed was given, so a plain run repeats the same stream of events and
    // the seed is set for whoever reads the options.
    if (!options.common.seed) {
        options.common.seed = 1;
    }
    return parsed;
}

// The numbers in this text are typed by hand. A change to the defaults in MonkeyOptions, to the
// child's shares in apply_profile or to the patience range in MonkeyEvents has to be made here
// too. The raw string keeps its line breaks and indentation as they stand.
std::string monkey_usage() {
    return R"(Usage: quillora monkey [OPTIONS]

Plays the game headless with a seeded stream of random events: taps (mostly on the nodes shown
on the screen), drags (mostly from a shown node on to or across another, likelier from one that
moves or from a tool it picked up before), back keys, background/foreground, bursts of two or
three taps and back keys in one frame, rubs, and waits. A rub is a child's stroke: the finger
down on a shown node (far likelier one that moves, such as a pulsing tool slot, or a tool it
picked up before), on to the largest shown figure, short and long strokes and holds over it,
and up, sometimes after one stroke, sometimes with a tap at once where it lifted. Stops at the
first crash, freeze, slow frame or growth across visits to a screen, naming the seed and the
event. The summary gives each screen's peak nodes and memory, and how far the activities got:
the spa's furthest step and how often each step was completed, and the items chosen in the
makeup and dress-up rooms, with how many distinct ones of all there are.

Options:
  --events N          events to send (default 10000)
  --seed S            seed of the events and of the game's random source (default 1)
  --profile NAME      random (default) or child: 20 % taps, 5 % drags, 1 % background/
                      foreground, 64 % rubs, the rest waits, and a back key after some 40 to
                      120 events in a row that played no sound; the --pct options change it
  --pct-tap P         percent of taps (default 55)
  --pct-drag P        percent of drags (default 20)
  --pct-back P        percent of back keys (default 5)
  --pct-lifecycle P   percent of background/foreground pairs (default 2)
  --pct-burst P       percent of bursts: 2 or 3 taps and back keys in one frame (default 8)
  --pct-rub P         percent of rubs (default 0); the rest of the events are waits
  --script-out FILE   write the run as a replay script (replay it with the same --seed)
  --trace FILE        write the scene changes as JSON lines, as a replay trace does
  --window WxH        draw every frame in a window of that many pixels, as the player does
                      (the same events; the summary adds each screen's peak textures held,
                      which must not keep rising across visits either)
  --data-dir DIR      where the saved game lives (default: a fresh temporary folder)
  --lang CODE, --assets DIR, --banner-scale F, --verbose   as for play

Exit status: 0 nothing found, 1 a finding or a file that could not be written, 2 bad command
line.
)";
}

}  // namespace desktop
