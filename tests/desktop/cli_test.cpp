// The command line as `quillora` runs it: what a bad one prints, and the help.
#include "desktop/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shell/replay/replay_script_format.h"
#include "support/param_name.h"
#include "support/split_args.h"

namespace desktop {
namespace {

using quillora_test::split_args;

// One row of the table: a command line that must be refused and the telling part of the complaint.
// The message is looked for as a substring, so a row can leave out wording that it does not mean
// to pin down.
struct BadCase {
    std::string args;
    std::string message;  // part of what is printed
};

class BadOptions : public testing::TestWithParam<BadCase> {};

// A refused command line must do three things at once: return 2, put its complaint on the error
// stream and leave the output stream empty. The last check keeps a script that reads the output
// from taking a complaint for a result.
TEST_P(BadOptions, ExitWithStatusTwoAndSayWhatIsWrong) {
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        run_cli(split_args(GetParam().args), out, err, std::chrono::steady_clock::now());
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
}

// The rows sit on both sides of each rule. For the scale, 0 and 0.49 are too small, 1.5 is too
// large, nan fails any range comparison and 0.5x has a good number with something left over. The
// seed 4294967296 is 2 to the 32nd, one more than an unsigned 32-bit number holds. Rows that pair
// a bad scale with a missing folder or script still expect the complaint about the scale.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    testing::Values(BadCase{"--fullscreen", "unknown option '--fullscreen'"},
                    BadCase{"--lang", "--lang needs a value"},
                    BadCase{"--lang english", "two-letter"}, BadCase{"--lang e1", "two-letter"},
                    BadCase{"--banner-scale 0", "--banner-scale wants a number from 0.5 to 1"},
                    BadCase{"--banner-scale 1.5", "--banner-scale wants a number from 0.5 to 1"},
                    BadCase{"--banner-scale -0.5", "--banner-scale wants a number from 0.5 to 1"},
                    BadCase{"--banner-scale nan", "--banner-scale wants a number from 0.5 to 1"},
                    BadCase{"--banner-scale 0.5x", "--banner-scale wants a number from 0.5 to 1"},
                    // A screen shrunk to a sliver under a banner of most of the window.
                    BadCase{"--banner-scale 0.2 --assets /no/such/folder", "got '0.2'"},
                    BadCase{"replay /no/such/script.replay --banner-scale=0.49", "got '0.49'"},
                    BadCase{"monkey --events 1 --banner-scale 0.05", "got '0.05'"},
                    BadCase{"--seed -1", "--seed wants a whole number"},
                    BadCase{"--seed 4294967296", "--seed wants a whole number"},
                    BadCase{"--seed 12abc", "--seed wants a whole number"},
                    BadCase{"--window 800", "--window wants WIDTHxHEIGHT"},
                    BadCase{"--window 10x10", "--window wants WIDTHxHEIGHT"},
                    BadCase{"--window 800x", "--window wants WIDTHxHEIGHT"},
                    BadCase{"--window 99999x600", "--window wants WIDTHxHEIGHT"},
                    BadCase{"--data-dir=", "--data-dir wants a path"},
                    BadCase{"--mute=yes", "--mute takes no value"},
                    BadCase{"--trace t.jsonl", "--trace only goes with replay"},
                    BadCase{"--shots out", "--shots only goes with replay"},
                    BadCase{"replay", "replay needs a SCRIPT"},
                    BadCase{"replay a b", "replay takes one SCRIPT"},
                    BadCase{"play", "unexpected argument 'play'"},
                    BadCase{"replay /no/such/script.replay", "cannot read the replay script"},
                    BadCase{"--assets /no/such/folder --window 400x500", "no such folder"}),
    [](const auto& info) { return param_name(info.index, info.param.args); });

TEST(Options, HelpPrintsEveryOptionAndExitsZero) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_cli(split_args("--help"), out, err, std::chrono::steady_clock::now()), 0);
    for (const char* option : {"--lang", "--data-dir", "--assets", "--banner-scale", "--mute",
                               "--verbose", "--seed", "--window", "--trace", "--shots", "replay"}) {
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    }
}

// What `quillora replay --help` prints: every command the script language has, by the word a
// script writes for it.
TEST(Options, ReplayHelpNamesEveryScriptCommand) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_cli(split_args("replay --help"), out, err, std::chrono::steady_clock::now()), 0);
    // Only the text from this heading on is searched, so a word that appears earlier in the help
    // cannot stand in for a missing command. If the heading is gone, find gives npos and substr
    // throws, which also fails the test.
    const std::string help = out.str().substr(out.str().find("Replay script"));
    // The bound is inclusive because `end` is a command itself. The loop relies on the kinds being
    // numbered from 0 without gaps and on `end` staying last: a kind added after it would not be
    // checked.
    for (int kind = 0; kind <= static_cast<int>(ReplayCommand::Kind::end); ++kind) {
        ReplayCommand command;
        command.kind = static_cast<ReplayCommand::Kind>(kind);
        command.name = "NAME";
        const std::string line = format_replay_command(command);
        // A line that starts with "key " is looked for whole, with its argument. Any other is cut
        // at its first space, and one without a space stays whole because substr accepts npos as a
        // length.
        const std::string word = line.starts_with("key ") ? line : line.substr(0, line.find(' '));
        // The spaces on both sides make this a whole-word match, so a longer word that merely
        // contains the command does not count. The help must therefore keep a space after the
        // command, even where nothing else follows it.
        EXPECT_NE(help.find(" " + word + " "), std::string::npos) << word;
    }
    EXPECT_NE(help.find("double quotes"), std::string::npos);
}

}  // namespace
}  // namespace desktop
