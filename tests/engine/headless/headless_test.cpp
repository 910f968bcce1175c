/*
 * Exercises the engine's headless services: the scripted host that answers static method lookups,
 * the text measurer that estimates sizes, and the harness that runs an engine frame by frame with
 * simulated input. The host and measurer tests use those objects alone, while the harness tests
 * share a fixture that supplies a temporary data folder and a one-layer scene. Input goes in
 * through the harness in design points and comes out at listeners on the layer, so listeners have
 * to be added before the input is sent. Timing is checked by comparing frame numbers with one
 * taken after the scene has started.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/headless/harness.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "support/temp_dir.h"

namespace {

using engine::Vec2;
using engine::headless::Harness;
using engine::headless::HarnessOptions;
using engine::headless::ScriptedHost;

constexpr const char* kActivity = "org/quillora/game/AppActivity";

// Looks the method up anew on each call, so each use also adds a record to the host's calls. A
// missing method gives -1, which stays distinct from the 0.0 that a scripted answer may return.
float call_float(ScriptedHost& host, const char* method) {
    auto found = host.find_static_method(kActivity, method, "()F");
    return found ? found->call_float() : -1.0f;
}

TEST(ScriptedHost, KnowsEveryMethodTheGameCalls) {
    ScriptedHost host;
    for (const char* method :
         {"getScaleLevel", "showFullAd", "AppLovin_FullAd", "showChartboost_FULLAD",
          "displayVideoAds", "extiDialog", "moreGames", "rateUs", "shareApp", "game1_link",
          "game2_link", "game3_link", "game4_link"}) {
        EXPECT_NE(host.find_static_method(kActivity, method, "()V"), nullptr) << method;
    }
    // Lookup goes by exact spelling: extiDialog above is found, exitDialog is not.
    EXPECT_EQ(host.find_static_method(kActivity, "exitDialog", "()V"), nullptr);
    EXPECT_FLOAT_EQ(call_float(host, "getScaleLevel"), 1.0f);
}

TEST(ScriptedHost, RecordsEveryLookupAndListsOnlyTheFoundOnes) {
    ScriptedHost host;
    host.remove_method("rateUs");
    std::vector<std::string> observed;
    host.observer = [&](const ScriptedHost::Call& call) { observed.push_back(call.method); };

    if (auto method = host.find_static_method(kActivity, "shareApp", "()V")) {
        method->call_void();
    }
    EXPECT_EQ(host.find_static_method("other/Class", "rateUs", "()V"), nullptr);
    EXPECT_FLOAT_EQ(call_float(host, "getScaleLevel"), 1.0f);

    // Three lookups make three records, found or not; invoking a found method adds none. The
    // missing one is second, hence index 1.
    ASSERT_EQ(host.calls().size(), 3u);
    const ScriptedHost::Call& missing = host.calls()[1];
    EXPECT_EQ(missing.class_path, "other/Class");
    EXPECT_EQ(missing.method, "rateUs");
    EXPECT_EQ(missing.signature, "()V");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(host.calls()[2].signature, "()F");
    EXPECT_EQ(host.called(), (std::vector<std::string>{"shareApp", "getScaleLevel"}));
    // The failed lookup of rateUs is in calls() and reached the observer, yet count() leaves it
    // out, just as called() does.
    EXPECT_EQ(host.count("rateUs"), 0);
    EXPECT_EQ(host.count("shareApp"), 1);
    EXPECT_EQ(observed, (std::vector<std::string>{"shareApp", "rateUs", "getScaleLevel"}));

    host.add_method("rateUs");
    EXPECT_NE(host.find_static_method(kActivity, "rateUs", "()V"), nullptr);
}

TEST(ScriptedHost, AnswersCanChangeBetweenCalls) {
    ScriptedHost host;
    int polls = 0;
    // The function runs again for each call: polls becomes 1 and 2, giving 0.0 twice, then 3,
    // giving 0.9. It holds polls by reference, so polls must live as long as the answer is in use.
    host.set_answer("getScaleLevel", [&] { return ++polls < 3 ? 0.0f : 0.9f; });
    EXPECT_EQ(call_float(host, "getScaleLevel"), 0.0f);
    EXPECT_EQ(call_float(host, "getScaleLevel"), 0.0f);
    EXPECT_FLOAT_EQ(call_float(host, "getScaleLevel"), 0.9f);
    host.set_answer("getScaleLevel", 0.75f);
    EXPECT_FLOAT_EQ(call_float(host, "getScaleLevel"), 0.75f);
    host.add_method("getScaleLevel");  // an existing method keeps its answer
    EXPECT_FLOAT_EQ(call_float(host, "getScaleLevel"), 0.75f);
    host.remove_method("getScaleLevel");
    EXPECT_EQ(call_float(host, "getScaleLevel"), -1.0f);
}

struct Measured {
    const char* text;
    engine::Size size;
};

TEST(EstimatingTextMeasurer, CountsCodePointsAndLines) {
    engine::headless::EstimatingTextMeasurer measurer;
    for (const Measured& m :
         {Measured{"", {0, 48}}, Measured{"Play", {80, 48}}, Measured{"Espa\xc3\xb1ol", {140, 48}},
          Measured{"\xe4\xb8\xad\xe6\x96\x87", {40, 48}}, Measured{"ab\nabcd", {80, 96}}}) {
        const engine::Size size = measurer.measure("font.ttf", 40, m.text);
        EXPECT_FLOAT_EQ(size.width, m.size.width) << m.text;
        EXPECT_FLOAT_EQ(size.height, m.size.height) << m.text;
    }
}

class HarnessTest : public ::testing::Test {
  protected:
    // Points the harness at the fixture's own temporary folder, so files stored by one test are
    // not seen by another. The folder outlives a harness declared in a test body.
    [[nodiscard]] HarnessOptions options() const {
        HarnessOptions o;
        o.data_dir = dir_.path();
        return o;
    }
    // Runs a scene with one layer (the screen) on a view of the design size.
    static engine::Layer* run_screen(Harness& harness) {
        // The returned pointer doesn't own the layer: the scene does, and it is moved into the
        // engine, so the pointer is good only while that scene lives. One frame has already run on
        // return, so take a starting frame number after this call.
        engine::Engine& engine = harness.engine();
        engine.create_view("quillora");
        engine.set_design_resolution({768, 1024}, engine::FitPolicy::exact_fit);
        auto scene = engine::Scene::create();
        engine::Layer* layer = scene->add_child(engine::Layer::create());
        engine.run_with_scene(std::move(scene));
        harness.step_frames(1);
        return layer;
    }

    TempDir dir_;
};

TEST_F(HarnessTest, TouchesInDesignPointsReachListenersAtTheSameWorldPoints) {
    HarnessOptions o = options();
    // Half the design size on both axes, so that design points and view points differ by a scale
    // of 0.5.
    o.frame_size = {384, 512};
    Harness harness(o);
    engine::Layer* screen = run_screen(harness);
    ASSERT_EQ(harness.running_screen(), screen);

    std::vector<engine::Touch> seen;
    engine::TouchListener listener;
    listener.on_began = [&](const engine::Touch& t) {
        seen.push_back(t);
        return true;
    };
    listener.on_moved = [&](const engine::Touch& t) { seen.push_back(t); };
    listener.on_ended = [&](const engine::Touch& t) { seen.push_back(t); };
    harness.engine().dispatcher().add_touch_listener(*screen, listener);

    struct Point {
        Vec2 design;
        Vec2 view;
    };
    // Design y grows upwards and view y downwards. For the first point x is 100 * 0.5 = 50 and y
    // is (1024 - 900) * 0.5 = 62; the last, at the bottom right of the design, lands on the view's
    // far corner.
    const std::vector<Point> points{
        {{100, 900}, {50, 62}}, {{200, 800}, {100, 112}}, {{768, 0}, {384, 512}}};
    harness.touch_down(points[0].design);
    harness.touch_move(points[1].design);
    harness.touch_up(points[2].design);

    // Stops the test here on a mismatch, because the loop indexes seen by the positions in points.
    ASSERT_EQ(seen.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(seen[i].location, points[i].design) << i;
        EXPECT_EQ(seen[i].location_in_view(), points[i].view) << i;
        // The start stays at the point of the touch down through the move and the end.
        EXPECT_EQ(seen[i].start_location, points[0].design) << i;
    }
}

TEST_F(HarnessTest, StepsWholeFramesAndDeliversKeysOnTheNextFrame) {
    Harness harness(options());
    engine::Layer* screen = run_screen(harness);
    const auto start = harness.engine().frame();
    // One second is 60 frames. The 0.004 seconds below come to 0.24 of a frame, which runs none.
    harness.step_seconds(1.0);
    EXPECT_EQ(harness.engine().frame(), start + 60);
    harness.step_seconds(0.004);  // under half a frame
    EXPECT_EQ(harness.engine().frame(), start + 60);

    std::vector<int> keys;
    harness.engine().dispatcher().add_key_listener(*screen,
                                                   {[&](int key) { keys.push_back(key); }});
    // Sends the key and runs the frame that delivers it, so the listener has been called by the
    // time this returns.
    harness.key_back();
    EXPECT_EQ(keys, std::vector<int>{engine::kKeyBack});
    EXPECT_EQ(harness.engine().frame(), start + 61);
}

TEST_F(HarnessTest, TogetherDeliversEveryEventInOneFrameInTheOrderGiven) {
    Harness harness(options());
    engine::Layer* screen = run_screen(harness);
    std::vector<std::string> seen;
    // Reads the frame number when a listener is called, so each entry in seen tells the frame of
    // its delivery, not the one in which the input was sent.
    const auto frame = [&] { return std::to_string(harness.engine().frame()); };
    engine::TouchListener listener;
    listener.on_began = [&](const engine::Touch&) {
        seen.push_back("began@" + frame());
        return true;
    };
    listener.on_ended = [&](const engine::Touch&) { seen.push_back("ended@" + frame()); };
    screen->add_touch_listener(std::move(listener));
    screen->add_key_listener({[&](int) { seen.push_back("key@" + frame()); }});
    const auto start = harness.engine().frame();

    // Inside the callback tap and key_back only queue their events and the frame number stands
    // still. One frame then runs for the whole group, so the touch's start, its end and the key
    // all carry start + 1.
    harness.together([&] {
        harness.tap({100, 100});
        harness.key_back();
        EXPECT_EQ(harness.engine().frame(), start);
        EXPECT_TRUE(seen.empty());
    });
    const std::string next = std::to_string(start + 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"began@" + next, "ended@" + next, "key@" + next}));
    harness.key_back();  // one frame a call again
    EXPECT_EQ(harness.engine().frame(), start + 2);
}

TEST_F(HarnessTest, KeepsTheStoreInTheDataFolderAndReportsCatalogueErrors) {
    const auto catalogue = dir_.path() / "catalogue";
    std::filesystem::create_directory(catalogue);
    std::ofstream(catalogue / "bad.txt") << "\"a.png\" 10x10 rect #ffffff\n\"b.png\" nonsense\n";

    HarnessOptions o = options();
    o.catalogue_dir = catalogue;
    Harness harness(o);
    EXPECT_NE(harness.engine().catalogue().find("a.png"), nullptr);
    const auto warnings = harness.log().warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("bad.txt:2:"), std::string::npos) << warnings[0];

    harness.store().set_int("temp", 1);
    // The file is looked for only after the flush, under the data folder given in the options.
    harness.store().flush();
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / engine::kStoreFileName));
}

}  // namespace
