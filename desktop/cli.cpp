/*
 * Turns the command line into one run: a leading word can hand the arguments after it to a runner
 * of its own, otherwise the options are parsed and their mode picks what runs. The chosen runner's
 * result becomes the exit status.
 */
#include "desktop/cli.h"

#include "desktop/monkey/monkey.h"
#include "desktop/replay/replay_runner.h"
#include "desktop/sounds/sound_export.h"
#include "desktop/window/window_player.h"
#include "shell/session/options.h"

namespace desktop {

int run_cli(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
            std::chrono::steady_clock::time_point started) {
    // Tested before parse_options and only in first place: after an option, the same word is
    // parsed like the other arguments.
    if (!args.empty() && args.front() == "monkey") {
        return run_monkey_cli({args.begin() + 1, args.end()}, out, err);
    }
    if (!args.empty() && args.front() == "sounds") {
        return run_sounds_cli({args.begin() + 1, args.end()}, out, err);
    }
    const ParsedOptions parsed = parse_options(args);
    if (!parsed.ok()) {
        err << "quillora: " << parsed.error << "\n(quillora --help lists the options)\n";
        return kUsageError;
    }
    switch (parsed.options.mode) {
        case Mode::help:
            out << usage();
            return 0;
        case Mode::replay:
            return run_replay(parsed.options, err);
        case Mode::play:
            return run_player(parsed.options, err, started);
    }
    return 0;
}

}  // namespace desktop
