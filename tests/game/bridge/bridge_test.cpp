/*
 * Checks the static functions through which the game calls methods of its Android activity. A
 * recording host stands in for the Java side: it notes class path, method and signature, gives set
 * answers, and can have methods removed. One table drives both the normal calls and those with the
 * method gone, while the scale query, which also brings a value back, has tests of its own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/bridge/AdmobHelper.h"
#include "game/state/globals.h"
#include "shell_engine.h"

namespace {

struct Operation {
    void (*operation)();
    const char* method;
    // In JNI notation: "()V" takes nothing and returns nothing, "()F" returns a float.
    const char* signature;
    const char* line;  // empty: none
};

// Method names must match the Java side letter for letter, as they are looked up by text at run
// time; a spelling changed on one side alone would no longer be found.
const Operation kOperations[] = {
    {&AdmobHelper::getScale_View, "getScaleLevel", "()F", "Get Scale Height 1.000000"},
    {&AdmobHelper::showAdFullScreen, "showFullAd", "()V", "Android full screen called"},
    {&AdmobHelper::AppLovin_FullAd, "AppLovin_FullAd", "()V", "AppLovin_FullAd CALLED"},
    {&AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD", "()V",
     "CHARTBOOST FULLAD CALLED"},
    {&AdmobHelper::showVideo, "displayVideoAds", "()V", "showVideo"},
    {&AdmobHelper::exitDialog, "extiDialog", "()V", ""},
    {&AdmobHelper::moreGames, "moreGames", "()V", ""},
    {&AdmobHelper::rateUs, "rateUs", "()V", ""},
    {&AdmobHelper::shareApp, "shareApp", "()V", ""},
    {&AdmobHelper::game1_link, "game1_link", "()V", ""},
    {&AdmobHelper::game2_link, "game2_link", "()V", ""},
    {&AdmobHelper::game3_link, "game3_link", "()V", ""},
    {&AdmobHelper::game4_link, "game4_link", "()V", ""},
};

class BridgeTest : public ::testing::Test {
  protected:
    // Built anew for each test, so methods removed or answers set in one test do not reach the
    // next.
    ShellEngine shell_{false};
};

TEST_F(BridgeTest, EveryOperationCallsItsHostMethodAndWritesItsLine) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.method);
        shell_.host.clear();
        shell_.log.clear();
        op.operation();
        // Both records were cleared just before, so exactly one call must come from this
        // operation; the check also guards the index below.
        ASSERT_EQ(shell_.host.calls().size(), 1u);
        const auto& call = shell_.host.calls()[0];
        EXPECT_EQ(call.class_path, "org/quillora/game/AppActivity");
        EXPECT_EQ(call.method, op.method);
        EXPECT_EQ(call.signature, op.signature);
        EXPECT_TRUE(call.found);
        if (*op.line != '\0') {
            ASSERT_EQ(shell_.log.lines().size(), 1u);
            EXPECT_EQ(shell_.log.lines()[0].text, op.line);
        } else {
            EXPECT_TRUE(shell_.log.lines().empty());
        }
    }
}

TEST_F(BridgeTest, MissingMethodIsSkippedButTheLineIsStillWritten) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.method);
        shell_.host.remove_method(op.method);
        shell_.log.clear();
        op.operation();
        EXPECT_TRUE(shell_.host.called().empty());
        // The scale query logs the value it received, so without an answer it writes nothing. The
        // other operations log whether or not the method exists.
        const bool writes_line = *op.line != '\0' && op.operation != &AdmobHelper::getScale_View;
        EXPECT_EQ(shell_.log.lines().size(), writes_line ? 1u : 0u);
    }
}

TEST_F(BridgeTest, ScaleAnswerIsStoredAndAMissingMethodKeepsTheOldValue) {
    shell_.host.set_answer("getScaleLevel", 0.9f);
    AdmobHelper::getScale_View();
    EXPECT_EQ(globals::scale_view, 0.9f);
    EXPECT_TRUE(shell_.log.contains("Get Scale Height 0.900000"));

    shell_.host.remove_method("getScaleLevel");
    // Neither the 0.9 stored above nor the usual 1.0, so an unchanged 0.75 proves that the failed
    // query wrote nothing.
    globals::scale_view = 0.75f;
    AdmobHelper::getScale_View();
    EXPECT_EQ(globals::scale_view, 0.75f);
}

TEST_F(BridgeTest, ScaleAnswerOutsideZeroToOneIsIgnored) {
    // Covers both sides of the range, with 0 itself counted as outside. NaN needs its own case
    // because every ordered comparison with it is false, so a test for "too small or too large"
    // alone would let it in.
    const float answers[] = {0.0f, -0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    for (const float answer : answers) {
        SCOPED_TRACE(answer);
        shell_.log.clear();
        shell_.host.set_answer("getScaleLevel", answer);
        AdmobHelper::getScale_View();
        EXPECT_EQ(globals::scale_view, 1.0f);
        // One warning for each refused answer, counted afresh because the log is cleared on every
        // pass.
        EXPECT_EQ(shell_.log.warnings().size(), 1u);
    }
}

TEST_F(BridgeTest, MethodsAreLookedUpOnTheCurrentActivityClass) {
    // Changed after start-up on purpose: the class path must be read at the time of the call, not
    // kept from an earlier one.
    globals::AppActivityClassName = "org/example/Other";
    AdmobHelper::rateUs();
    ASSERT_EQ(shell_.host.calls().size(), 1u);
    EXPECT_EQ(shell_.host.calls()[0].class_path, "org/example/Other");
}

}  // namespace
