/*
 * Checks the detectors that turn a long monkey run into findings: values that keep climbing from
 * visit to visit, and a game that no longer takes input. The tests feed them made-up numbers and
 * times, so hours of play need neither the game nor a clock. Each detector carries its history
 * from call to call, so the order of the calls is part of each test, and a finding is optional
 * text that stays empty while all is well.
 */
#include "desktop/monkey/monkey_watch.h"

#include <gtest/gtest.h>

#include <functional>

namespace desktop {
namespace {

struct GrowthCase {
    const char* name;
    std::function<std::size_t(std::size_t visit)> value;  // visit counts from 1
    // The smallest rise that counts, in the unit of the values.
    std::size_t min_rise;
    long found_at;  // the visit where growth shows; 0: never within 1024 visits
};

class Growth : public testing::TestWithParam<GrowthCase> {};

TEST_P(Growth, ShowsOnlyWhenTheValueKeepsClimbing) {
    const GrowthCase& c = GetParam();
    // One detector sees the whole sequence, and the loop stops at its first report, so found is
    // the earliest visit at which growth shows.
    RisingWindows windows(c.min_rise);
    long found = 0;
    for (std::size_t visit = 1; visit <= 1024 && found == 0; ++visit) {
        if (windows.add(c.value(visit))) {
            found = static_cast<long>(visit);
        }
    }
    EXPECT_EQ(found, c.found_at);
}

// A report needs a lasting climb, not a wide swing: WobbleBelowTheMinimum moves between 1000 and
// 1300 with a minimum of 100 and is never reported. With that same minimum, 100 a visit shows at
// visit 16 but 10 a visit only at 128. The last argument turns each name into part of the test's
// name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Growth,
    testing::Values(
        GrowthCase{"Steady", [](std::size_t) { return 40; }, 1, 0},
        GrowthCase{"FirstVisitLarger", [](std::size_t v) { return v == 1 ? 90 : 40; }, 1, 0},
        GrowthCase{"OneStepUp", [](std::size_t v) { return v < 6 ? 40 : 44; }, 1, 0},
        GrowthCase{"TwoStepsUp", [](std::size_t v) { return v < 3   ? 40
                                                            : v < 7 ? 42
                                                                    : 44; }, 1, 0},
        GrowthCase{"Alternating", [](std::size_t v) { return 40 + v % 3; }, 1, 0},
        GrowthCase{"OneNodePerVisit", [](std::size_t v) { return 40 + v; }, 1, 16},
        GrowthCase{"OneNodeEveryThirdVisit", [](std::size_t v) { return 40 + v / 3; }, 1, 16},
        GrowthCase{"WobbleBelowTheMinimum", [](std::size_t v) { return 1000 + v % 7 * 50; }, 100,
                   0},
        GrowthCase{"LargeRises", [](std::size_t v) { return 1000 + v * 100; }, 100, 16},
        // Windows double, so a small steady leak shows once they are long enough.
        GrowthCase{"SmallRisesShowLater", [](std::size_t v) { return 1000 + v * 10; }, 100, 128},
        GrowthCase{"ClimbsLateAfterALongFlatRun",
                   [](std::size_t v) { return v < 100 ? 40 : 40 + v; }, 1, 512}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GrowthWatch, NamesTheScreenAndKeepsScreensApart) {
    GrowthWatch watch;
    std::optional<std::string> finding;
    for (std::size_t visit = 1; visit <= 16 && !finding; ++visit) {
        // The hub leaks a node per visit; the menu between its visits stays the same.
        EXPECT_FALSE(watch.visit("HelloWorld", 30, 1000));
        finding = watch.visit("level_screen", 40 + visit, 1000);
    }
    ASSERT_TRUE(finding);
    EXPECT_NE(finding->find("level_screen"), std::string::npos) << *finding;
    EXPECT_NE(finding->find("node count"), std::string::npos) << *finding;
}

// The first loop rises by 63,000 bytes from its first visit to its last, well under the 262,144 of
// a quarter mebibyte. In the second, 100,000 a visit passes that within three steps.
TEST(GrowthWatch, MemoryMustRiseByAQuarterMebibyteAWindow) {
    GrowthWatch watch;
    std::optional<std::string> finding;
    for (std::size_t visit = 1; visit <= 64 && !finding; ++visit) {
        finding = watch.visit("level_screen", 40, 10'000'000 + visit * 1000);
    }
    EXPECT_FALSE(finding);
    for (std::size_t visit = 1; visit <= 64 && !finding; ++visit) {
        finding = watch.visit("HelloWorld", 30, 10'000'000 + visit * 100'000);
    }
    ASSERT_TRUE(finding);
    EXPECT_NE(finding->find("memory"), std::string::npos) << *finding;
}

TEST(GrowthWatch, TexturesAreWatchedWhenGivenAndMemoryOnlyWhenGiven) {
    GrowthWatch watch;
    std::optional<std::string> finding;
    // A window run: memory not given, however it rises; one texture more a visit.
    for (std::size_t visit = 1; visit <= 16 && !finding; ++visit) {
        EXPECT_FALSE(watch.visit("spa_screen_playarea", 120, std::nullopt, 3));
        finding = watch.visit("HelloWorld", 30, std::nullopt, 3 + visit);
    }
    ASSERT_TRUE(finding);
    EXPECT_NE(finding->find("textures beyond the art"), std::string::npos) << *finding;
    EXPECT_NE(finding->find("HelloWorld"), std::string::npos) << *finding;
}

TEST(FreezeWatch, DispatcherOffForMoreThanFiveSecondsOfGameTime) {
    FreezeWatch watch;
    // Locks of a second come and go.
    for (int frame = 1; frame <= 600; ++frame) {
        ASSERT_FALSE(watch.frame(frame / 60.0, frame % 120 > 60)) << frame;
    }
    EXPECT_FALSE(watch.frame(10.0, false));
    EXPECT_FALSE(watch.frame(14.9, false));
    EXPECT_FALSE(watch.frame(15.0, true));
    EXPECT_FALSE(watch.frame(16.0, false));
    EXPECT_FALSE(watch.frame(20.9, false));
    const auto finding = watch.frame(21.1, false);
    ASSERT_TRUE(finding);
    EXPECT_NE(finding->find("dispatcher"), std::string::npos) << *finding;
}

// The touch at 29.5 restarts the wait. At 59.5 exactly 30 seconds have passed, which is still
// allowed; 59.6 is over the limit.
TEST(FreezeWatch, NoTouchForThirtySecondsOfGameTime) {
    FreezeWatch watch;
    EXPECT_FALSE(watch.event(0.0, false));
    EXPECT_FALSE(watch.event(29.0, false));
    EXPECT_FALSE(watch.event(29.5, true));
    EXPECT_FALSE(watch.event(59.5, false));
    const auto finding = watch.event(59.6, false);
    ASSERT_TRUE(finding);
    EXPECT_NE(finding->find("no touch"), std::string::npos) << *finding;
}

}  // namespace
}  // namespace desktop
