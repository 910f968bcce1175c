/*
 * Checks how the desktop program reads its command line, at two levels. The first tests hand split
 * words to parse_options and compare the fields it returns, unset ones included. The others go
 * through run_cli with string streams in place of the console, so they also pin the exit status
 * and the stream a message lands on: 0 with the text on out for help, 2 with the text on err for a
 * mistake. split_args turns a written line into the argument list for both.
 */
#include "shell/session/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/cli.h"
#include "shell/replay/replay_script_format.h"
#include "support/param_name.h"

namespace desktop {
namespace {

// Cuts the line at single spaces and knows no quoting, so an argument here cannot hold a space.
// Two spaces in a row give an empty argument between them; one space at the end adds nothing. The
// views point into the caller's text, which has to outlive them.
std::vector<std::string_view> split_args(std::string_view line) {
    std::vector<std::string_view> args;
    while (!line.empty()) {
        const auto space = line.find(' ');
        args.push_back(line.substr(0, space));
        // The npos case needs its own branch: npos + 1 wraps round to 0, and substr(0) would give
        // the same line back for ever.
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    }
    return args;
}

TEST(Options, NoArgumentsPlaysWithDefaults) {
    const ParsedOptions parsed = parse_options({});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.mode, Mode::play);
    EXPECT_TRUE(parsed.options.language.empty());
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_FALSE(parsed.options.banner_scale);
    EXPECT_FALSE(parsed.options.window);
    EXPECT_FALSE(parsed.options.mute);
}

TEST(Options, ReadsEveryOptionInBothSpellings) {
    // The two literals join into one text, so the space that ends the first is what keeps 0.9
    // apart from --mute.
    const ParsedOptions parsed = parse_options(split_args(
        "replay tour.replay --lang FR --data-dir /tmp/q --assets a --assets=b --banner-scale 0.9 "
        "--mute --verbose --seed=4294967295 --window 384x512 --trace t.jsonl --shots=out"));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Options& o = parsed.options;
    EXPECT_EQ(o.mode, Mode::replay);
    EXPECT_EQ(o.script, "tour.replay");
    // Given as FR: the language comes out in lower case.
    EXPECT_EQ(o.language, "fr");
    EXPECT_EQ(o.data_dir, std::filesystem::path("/tmp/q"));
    // A repeated --assets adds a folder, in the order given, instead of replacing the one before.
    EXPECT_EQ(o.assets, (std::vector<std::filesystem::path>{"a", "b"}));
    EXPECT_EQ(o.banner_scale, 0.9f);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.verbose);
    // 2^32 - 1, the largest seed taken; the table of bad cases refuses 4294967296, one more.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.window, engine::Size(384, 512));
    EXPECT_EQ(o.trace, std::filesystem::path("t.jsonl"));
    EXPECT_EQ(o.shots, std::filesystem::path("out"));
}

TEST(Options, HelpWinsOverEverythingElseThatParses) {
    EXPECT_EQ(parse_options(split_args("--help")).options.mode, Mode::help);
    EXPECT_EQ(parse_options(split_args("replay x --mute -h")).options.mode, Mode::help);
}

TEST(Options, BannerScaleTakesItsBoundsInEveryMode) {
    // Both bounds belong to the range: 0.5 and 1 are taken here, while 0.49 and 1.5 are refused in
    // the table below.
    EXPECT_EQ(parse_options(split_args("--banner-scale 1")).options.banner_scale, 1.0f);
    EXPECT_EQ(parse_options(split_args("--banner-scale=0.5")).options.banner_scale, 0.5f);
    EXPECT_EQ(parse_options(split_args("replay x --banner-scale 0.5")).options.banner_scale, 0.5f);
}

struct BadCase {
    std::string args;
    std::string message;  // part of what is printed
};

class BadOptions : public testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, ExitWithStatusTwoAndSayWhatIsWrong) {
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        run_cli(split_args(GetParam().args), out, err, std::chrono::steady_clock::now());
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
}

// Three rows pair a bad scale with a missing folder, a missing script or the monkey command, and
// still expect the scale to be quoted. Test names are built from the row's index and arguments, as
// gtest takes only letters, digits and underscores there.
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
    // Looks only at the script section, so a word in the usage text above it cannot pass for a
    // command. Were the heading gone, find would give npos and substr would throw, which fails the
    // test.
    const std::string help = out.str().substr(out.str().find("Replay script"));
    // Relies on the kinds being numbered from 0 without gaps and on end being the last; a kind
    // placed after end would go unchecked.
    for (int kind = 0; kind <= static_cast<int>(ReplayCommand::Kind::end); ++kind) {
        ReplayCommand command;
        command.kind = static_cast<ReplayCommand::Kind>(kind);
        command.name = "NAME";
        const std::string line = format_replay_command(command);
        // Key commands are compared by their whole line, since their first word alone would not
        // tell them apart. Other lines are cut at the first space, and a line without one stays
        // whole.
        const std::string word = line.starts_with("key ") ? line : line.substr(0, line.find(' '));
        // The spaces on both sides stop a short word from matching inside a longer one.
        EXPECT_NE(help.find(" " + word + " "), std::string::npos) << word;
    }
    EXPECT_NE(help.find("double quotes"), std::string::npos);
}

}  // namespace
}  // namespace desktop
