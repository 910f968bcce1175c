/*
 * Passes argument lists to parse_options and checks the Options that come back, from the defaults
 * through every spelling to the accepted bounds.
 */
#include "shell/session/options.h"

#include <gtest/gtest.h>

#include "support/split_args.h"

namespace desktop {
namespace {

using quillora_test::split_args;

// Seed, banner scale and window stay unset rather than taking a default value, so a caller can
// tell whether they were given.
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

// Values may follow a space or an equals sign. The language is lowered from FR to fr, a second
// --assets adds to the list in order, and the seed reaches the largest 32-bit unsigned value.
TEST(Options, ReadsEveryOptionInBothSpellings) {
    const ParsedOptions parsed = parse_options(split_args(
        "replay tour.replay --lang FR --data-dir /tmp/q --assets a --assets=b --banner-scale 0.9 "
        "--mute --verbose --seed=4294967295 --window 384x512 --trace t.jsonl --shots=out"));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Options& o = parsed.options;
    EXPECT_EQ(o.mode, Mode::replay);
    EXPECT_EQ(o.script, "tour.replay");
    EXPECT_EQ(o.language, "fr");
    EXPECT_EQ(o.data_dir, std::filesystem::path("/tmp/q"));
    EXPECT_EQ(o.assets, (std::vector<std::filesystem::path>{"a", "b"}));
    EXPECT_EQ(o.banner_scale, 0.9f);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.window, engine::Size(384, 512));
    EXPECT_EQ(o.trace, std::filesystem::path("t.jsonl"));
    EXPECT_EQ(o.shots, std::filesystem::path("out"));
}

// Help applies even when it comes last, after a complete replay command.
TEST(Options, HelpWinsOverEverythingElseThatParses) {
    EXPECT_EQ(parse_options(split_args("--help")).options.mode, Mode::help);
    EXPECT_EQ(parse_options(split_args("replay x --mute -h")).options.mode, Mode::help);
}

// Both bounds, 0.5 and 1, are included. Comparing the optional itself makes an unset value fail
// the check instead of being read.
TEST(Options, BannerScaleTakesItsBoundsInEveryMode) {
    EXPECT_EQ(parse_options(split_args("--banner-scale 1")).options.banner_scale, 1.0f);
    EXPECT_EQ(parse_options(split_args("--banner-scale=0.5")).options.banner_scale, 0.5f);
    EXPECT_EQ(parse_options(split_args("replay x --banner-scale 0.5")).options.banner_scale, 0.5f);
}

}  // namespace
}  // namespace desktop
