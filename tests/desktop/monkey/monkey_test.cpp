// `quillora monkey` through run_cli: its command line, and runs of the real game whose scripts
// replay to the same scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desktop/cli.h"
#include "desktop/monkey/monkey_options.h"
#include "desktop/monkey/monkey_stats.h"
#include "shell/session/temp_dir.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

// Tests the monkey from its option parser up to whole runs of the game. The option tests call
// parse_monkey_options directly or go through run_cli to see the exit status and messages; the run
// tests read back the script, trace and summary that a run leaves; the last ones print a summary
// from hand-filled figures. In MonkeyRun, files are tied together by a run's name, so monkey()
// must come before replay() of the same name. Each cli() call clears the captured output, so a
// summary needed after another run has to be copied first.
TEST(MonkeyOptions, DefaultsAndEveryOptionInBothSpellings) {
    const ParsedMonkeyOptions defaults = parse_monkey_options({});
    ASSERT_TRUE(defaults.ok()) << defaults.error;
    EXPECT_EQ(defaults.options.events, 10000);
    EXPECT_EQ(defaults.options.common.seed, 1u);
    EXPECT_FALSE(defaults.options.common.data_dir);

    // Mixes "--name value" with "--name=value". The five shares add up to 40 + 30 + 10 + 15 + 5 =
    // 100, which is still accepted; the table of bad options shows 101 refused.
    const ParsedMonkeyOptions parsed = parse_monkey_options(
        {"--events", "300", "--seed=9", "--pct-tap=40", "--pct-drag", "30", "--pct-back", "10",
         "--pct-lifecycle=15", "--pct-burst=5", "--script-out", "run.replay", "--trace=run.jsonl",
         "--data-dir", "d", "--lang=fr", "--banner-scale", "0.9", "--verbose"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const MonkeyOptions& o = parsed.options;
    EXPECT_EQ(o.events, 300);
    EXPECT_EQ(o.common.seed, 9u);
    EXPECT_EQ(std::vector<int>({o.pct_tap, o.pct_drag, o.pct_back, o.pct_lifecycle, o.pct_burst}),
              std::vector<int>({40, 30, 10, 15, 5}));
    EXPECT_EQ(o.script_out, fs::path("run.replay"));
    EXPECT_EQ(o.trace, fs::path("run.jsonl"));
    EXPECT_EQ(o.common.data_dir, fs::path("d"));
    EXPECT_EQ(o.common.language, "fr");
    // An exact comparison: the parser has to give the same float as the literal.
    EXPECT_EQ(o.common.banner_scale, 0.9f);
    EXPECT_TRUE(o.common.verbose);
}

TEST(MonkeyOptions, ChildProfileGivesItsSharesAndThePctOptionsChangeThemInAnyOrder) {
    // The child's shares come to 20 + 5 + 0 + 1 + 0 + 64 = 90, so 10 in a hundred are left over
    // for what has no share here.
    const ParsedMonkeyOptions child = parse_monkey_options({"--profile", "child"});
    ASSERT_TRUE(child.ok()) << child.error;
    const MonkeyOptions& c = child.options;
    EXPECT_EQ(c.profile, MonkeyProfile::child);
    EXPECT_EQ(std::vector<int>(
                  {c.pct_tap, c.pct_drag, c.pct_back, c.pct_lifecycle, c.pct_burst, c.pct_rub}),
              std::vector<int>({20, 5, 0, 1, 0, 64}));
    // Both orders must give the same result. If the profile were applied at the moment it is read,
    // the first order would lose its 3, because the child's own share for back is 0.
    for (const auto& args : {std::vector<std::string_view>{"--pct-back=3", "--profile=child"},
                             std::vector<std::string_view>{"--profile=child", "--pct-back=3"}}) {
        const ParsedMonkeyOptions parsed = parse_monkey_options(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.pct_back, 3);
        EXPECT_EQ(parsed.options.pct_rub, 64);
    }
    // Setting one share leaves the others as they were: tap stays at 55 and is not scaled down to
    // make room for the rub.
    const ParsedMonkeyOptions random = parse_monkey_options({"--profile=random", "--pct-rub=10"});
    ASSERT_TRUE(random.ok()) << random.error;
    EXPECT_EQ(random.options.profile, MonkeyProfile::random);
    EXPECT_EQ(random.options.pct_tap, 55);
    EXPECT_EQ(random.options.pct_rub, 10);
}

// The arguments that follow "monkey", and a piece of the error text they must produce.
struct BadCase {
    std::vector<std::string_view> args;
    std::string message;
};

class BadMonkeyOptions : public testing::TestWithParam<BadCase> {};

TEST_P(BadMonkeyOptions, ExitWithStatusTwoAndSayWhatIsWrong) {
    std::vector<std::string_view> args = {"monkey"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_cli(args, out, err, {}), 2);
    // Looks for a part of the text, so the table needs just the telling words; the full error is
    // printed when they are missing.
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
}

// The sums cover what was typed and what was left at its default. 60 + 41 is 101 by itself, but 60
// + 20 + 19 is 99 and is refused because the shares not given count too. With the child profile,
// raising tap to 40 makes 40 + 5 + 1 + 64 = 110.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMonkeyOptions,
    testing::Values(BadCase{{"--events", "0"}, "--events wants a whole number from 1"},
                    BadCase{{"--events=1e3"}, "got '1e3'"},
                    BadCase{{"--events"}, "--events needs a value"},
                    BadCase{{"--pct-tap", "101"}, "--pct-tap wants a whole percentage"},
                    BadCase{{"--pct-drag=-1"}, "--pct-drag wants a whole percentage"},
                    BadCase{{"--pct-tap=60", "--pct-drag=41"}, "add up to more than 100"},
                    BadCase{{"--pct-tap=60", "--pct-drag=20", "--pct-burst=19"},
                            "add up to more than 100"},
                    BadCase{{"--pct-burst=101"}, "--pct-burst wants a whole percentage"},
                    BadCase{{"--profile", "toddler"}, "--profile wants random or child"},
                    BadCase{{"--profile"}, "--profile needs a value"},
                    BadCase{{"--profile=child", "--pct-tap=40"}, "add up to more than 100"},
                    BadCase{{"--script-out="}, "--script-out wants a path"},
                    BadCase{{"--seed", "x"}, "--seed wants a whole number"},
                    BadCase{{"--shots", "d"}, "--shots only goes with replay"},
                    BadCase{{"replay", "a.replay"}, "monkey takes no replay script"},
                    BadCase{{"again"}, "unexpected argument 'again'"},
                    BadCase{{"--frobnicate"}, "unknown option '--frobnicate'"}));

TEST(MonkeyOptions, HelpPrintsTheMonkeysOptionsAndExitsZero) {
    std::ostringstream out;
    std::ostringstream err;
    // Help that was asked for is a success: status 0, text on the normal output and nothing on the
    // error stream.
    EXPECT_EQ(run_cli({"monkey", "--help"}, out, err, {}), 0);
    for (const char* option : {"--events", "--pct-lifecycle", "--script-out", "--data-dir"}) {
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(err.str().empty());
}

// Gives each test a fresh temporary directory and the helpers to run the command line inside it.
// The directory sits in an optional because creating it can fail, which SetUp reports before the
// test body starts.
class MonkeyRun : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto dir = TempDir::create("quillora-monkey-test", error);
        ASSERT_TRUE(dir) << error;
        dir_.emplace(std::move(*dir));
    }

    [[nodiscard]] fs::path path(const std::string& name) const { return dir_->path() / name; }

    // Runs `quillora ARGS...` and returns its exit status; stdout goes to out_.
    int cli(std::vector<std::string> args) {
        // The views point into the strings of args, which is taken by value and so lives until
        // run_cli has returned.
        const std::vector<std::string_view> views(args.begin(), args.end());
        // Without this the text of an earlier run would stay in front of the new one, and a search
        // could match the wrong run.
        out_.str("");
        err_.str("");
        return run_cli(views, out_, err_, {});
    }

    // Plays `events` events and leaves its files under `name`: "run" gives run.replay,
    // run.monkey.jsonl and run.monkey-data. The extra arguments go last, after the fixed ones.
    int monkey(const std::string& name, const std::string& seed, long events,
               std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"monkey",
                                         "--events=" + std::to_string(events),
                                         "--seed=" + seed,
                                         "--lang=en",
                                         "--script-out=" + path(name + ".replay").string(),
                                         "--trace=" + path(name + ".monkey.jsonl").string(),
                                         "--data-dir=" + path(name + ".monkey-data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return cli(args);
    }

    // Plays back the script that monkey() wrote under the same name. It has a trace and a data
    // directory of its own, so the monkey's trace is kept for comparing and the replay does not
    // start from data the monkey left behind.
    int replay(const std::string& name, const std::string& seed,
               std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"replay",
                                         path(name + ".replay").string(),
                                         "--seed=" + seed,
                                         "--lang=en",
                                         "--trace=" + path(name + ".replay.jsonl").string(),
                                         "--data-dir=" + path(name + ".replay-data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return cli(args);
    }

    // The "scene" lines of a trace, with their times.
    [[nodiscard]] std::vector<std::string> scene_lines(const fs::path& trace) const {
        // A trace that can't be opened gives an empty list, which the caller's check for at least
        // four scenes turns into a failure.
        std::ifstream in(trace);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find(R"("type":"scene")") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // The whole file as one string; a file that can't be opened reads as an empty string.
    [[nodiscard]] static std::string read(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::ostringstream out_;
    std::ostringstream err_;

  private:
    std::optional<TempDir> dir_;
};

// The parameter is the list of extra arguments given to the monkey.
class MonkeyReplay : public MonkeyRun,
                     public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(MonkeyReplay, ScriptReplaysToTheSameScenesAtTheSameTimes) {
    ASSERT_EQ(monkey("run", "5", 700, GetParam()), 0) << err_.str();
    // Copied now, because the replay below clears out_.
    const std::string summary = out_.str();
    // The line breaks on both sides make this match a whole line of the script. Without a burst in
    // the run, the test would say nothing about replaying one.
    EXPECT_NE(read(path("run.replay")).find("\ntogether\n"), std::string::npos)
        << "the run holds no burst";
    // The replay takes the banner, not the monkey's own options.
    std::vector<std::string> shared;
    std::copy_if(GetParam().begin(), GetParam().end(), std::back_inserter(shared),
                 [](const std::string& arg) { return arg.starts_with("--banner"); });
    ASSERT_EQ(replay("run", "5", shared), 0) << err_.str();

    // Whole trace lines are compared, so a scene reached at another time fails just as a different
    // scene does.
    const std::vector<std::string> scenes = scene_lines(path("run.monkey.jsonl"));
    ASSERT_GE(scenes.size(), 4u) << "too short a run to tell";
    EXPECT_EQ(scene_lines(path("run.replay.jsonl")), scenes);
    // The 10 is the length of the searched text `"screen":"`, so `last` begins at the screen's
    // name, and the cut at the next quote ends it. From `"screen":"HelloWorld"` this leaves
    // HelloWorld, which the summary must name as its final screen.
    const std::string last = scenes.back().substr(scenes.back().find(R"("screen":")") + 10);
    EXPECT_NE(summary.find("final screen " + last.substr(0, last.find('"'))), std::string::npos)
        << summary;
}

// The child profile has no bursts of its own, and the test demands one. Five points are therefore
// moved from rub to burst, 64 to 59, which keeps the total at 90.
INSTANTIATE_TEST_SUITE_P(
    Banner, MonkeyReplay,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--banner-scale=0.85"},
                    std::vector<std::string>{"--profile=child", "--pct-burst=5", "--pct-rub=59"}));

TEST_F(MonkeyRun, SameSeedSameEventsAndAnotherSeedOthers) {
    ASSERT_EQ(monkey("a", "12", 300), 0) << err_.str();
    ASSERT_EQ(monkey("b", "12", 300), 0) << err_.str();
    ASSERT_EQ(monkey("c", "13", 300), 0) << err_.str();
    EXPECT_EQ(read(path("a.replay")), read(path("b.replay")));
    // The other seed shows that a and b are not equal merely because the seed is ignored or the
    // scripts are empty.
    EXPECT_NE(read(path("a.replay")), read(path("c.replay")));
}

TEST_F(MonkeyRun, SummaryCountsEveryEventAndNamesTheScreens) {
    ASSERT_EQ(monkey("s", "3", 500,
                     {"--pct-tap=50", "--pct-drag=20", "--pct-back=10", "--pct-lifecycle=10"}),
              0)
        << err_.str();
    const std::string summary = out_.str();
    EXPECT_NE(summary.find("seed 3, 500 events"), std::string::npos) << summary;
    // Mostly labels without their figures, since frame times and memory differ from run to run.
    // The loading screen's count is fixed at 1.
    for (const char* part :
         {"tap ", "drag ", "back ", "lifecycle ", "burst ", "wait ", "Loading_Screen 1",
          "HelloWorld", "worst frame", "peak", "screen HelloWorld: peak ", " in use",
          "frames over 16.7 ms", "activities: spa ", "; makeup ", "; dress-up "}) {
        EXPECT_NE(summary.find(part), std::string::npos) << part << " in\n" << summary;
    }
}

TEST_F(MonkeyRun, ChildRubsThroughTheFirstSpaStepsAndCountsWhatItCompleted) {
    ASSERT_EQ(monkey("child", "3", 2500, {"--profile=child"}), 0) << err_.str();
    const std::string summary = out_.str();
    EXPECT_NE(read(path("child.replay")).find("\nslide "), std::string::npos);
    // Seed 3 reaches the spa in its first hundred events and finishes the cream there.
    const auto completed = summary.find("  spa steps completed: 1x");
    ASSERT_NE(completed, std::string::npos) << summary;
    // The searched text is 25 characters long, so this is the first digit of the count for step 1.
    // A 0 there would mean that the step was never completed.
    EXPECT_NE(summary[completed + 25], '0') << summary;
    // The list has to run on to step 17, whatever its count.
    EXPECT_NE(summary.find(" 17x"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  makeup distinct items: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("  dress-up distinct items: "), std::string::npos) << summary;
}

// The figures put into the statistics and the activities line they must print.
struct ActivityCase {
    int spa_step;
    long makeup_items;
    long dressup_items;
    std::string line;
};

class MonkeyActivities : public testing::TestWithParam<ActivityCase> {};

// Plays no game: it fills a MonkeyStats by hand and checks the printed text, so each figure in the
// summary can be traced to the value set here.
TEST_P(MonkeyActivities, SummaryTellsHowFarEachActivityGot) {
    MonkeyStats stats;
    stats.spa_furthest_step = GetParam().spa_step;
    // In order: nodes, bytes in use, items chosen, textures, and bytes of pictures. 3 * 1024 *
    // 1024 prints as 3.0 MiB. The last two are empty here, and the line for this screen must then
    // end right after "in use".
    stats.peaks["HelloWorld"] = {76, 3 * 1024 * 1024, 0, {}, {}};
    // With no items the makeup screen gets no entry at all, so the first case also covers a screen
    // that was not visited, which must read as 0 items.
    if (GetParam().makeup_items > 0) {
        stats.peaks["Makeup_screen_playarea"] = {90, 1024 * 1024, GetParam().makeup_items, {}, {}};
    }
    stats.peaks["Dressup_playarea"] = {158, 1024 * 1024, GetParam().dressup_items, 212,
                                       20 * 1024 * 1024};
    // The index is the step's own number, counted from 1: these two print as 1x3 and 17x1, and the
    // steps between them as x0.
    stats.spa_completed[1] = 3;
    stats.spa_completed[17] = 1;
    // The names are joined by a bar in the summary. Makeup has no entry, so its line must show 0
    // and end at the colon.
    stats.items["Dressup_playarea"] = {"Dress 2_Use.png", "Hair 1_Use.png"};
    std::ostringstream out;
    print_summary(stats, out);
    EXPECT_NE(out.str().find("  activities: " + GetParam().line + "\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("  spa steps completed: 1x3 2x0 3x0 4x0 5x0 6x0 7x0 8x0 9x0 10x0 "
                             "11x0 12x0 13x0 14x0 15x0 16x0 17x1\n"),
              std::string::npos)
        << out.str();
    EXPECT_NE(
        out.str().find("  makeup distinct items: 0 of 80:\n"
                       "  dress-up distinct items: 2 of 90: Dress 2_Use.png|Hair 1_Use.png\n"),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("  screen Dressup_playarea: peak 158 nodes, 1.0 MiB in use, 212 "
                             "textures (20.0 MiB of pictures)"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("  screen HelloWorld: peak 76 nodes, 3.0 MiB in use\n"),
              std::string::npos)
        << out.str();
}

// The furthest step is the one reached, not the last one finished. Hence 5 prints as step 5 of 17,
// while 18, one past the end, means that all 17 are done.
INSTANTIATE_TEST_SUITE_P(
    Table, MonkeyActivities,
    testing::Values(
        ActivityCase{0, 0, 0,
                     "spa furthest step 0 of 17; makeup 0 items chosen; dress-up 0 items chosen"},
        ActivityCase{5, 12, 3,
                     "spa furthest step 5 of 17; makeup 12 items chosen; dress-up 3 items chosen"},
        ActivityCase{18, 1, 40,
                     "spa all 17 steps done; makeup 1 items chosen; dress-up 40 items chosen"}));

}  // namespace
}  // namespace desktop
