/*
 * Checks how the game starts, stops and restarts, as seen through the engine, the recorded sound
 * calls, the key-value store and the globals. Tests of the launch itself build a bare ShellEngine
 * and call launch, so they can set up the view, the GL attributes or stored values first. Those
 * that need a game already running use GameHarness and its restart. What they read is mostly
 * recorded in order, so several checks depend on the sequence of calls and not just on their
 * presence.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "game/app/Application.h"
#include "game/framework/Places.h"
#include "game/panels/SettingPanelBase.h"
#include "game/screens/HelloWorld.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"
#include "game_harness.h"
#include "shell_engine.h"

namespace {

using SoundKind = engine::headless::RecordingSoundPlayer::Kind;

// Runs the start-up calls in the order the platform makes them: the GL attributes have to be
// requested before finishing the launch creates a view from them. A failed assertion here leaves
// only this function, not the test that called it.
void launch() {
    Application& application = native_init();
    application.initGLContextAttrs();
    ASSERT_TRUE(application.applicationDidFinishLaunching());
}

TEST(Launch, ConfiguresTheViewAndRunsTheLoadingScreen) {
    // Starts without a view, so that the name, design size and fit policy checked below can only
    // come from the launch.
    ShellEngine shell(false);
    // Neither the engine's defaults nor the game's request: the check below fails unless the
    // game asks.
    shell.engine->set_gl_context_attributes(engine::GlContextAttributes{5, 6, 5, 0, 16, 0});
    launch();
    const engine::Engine& engine = *shell.engine;
    ASSERT_NE(engine.view(), nullptr);
    EXPECT_EQ(engine.view()->name, "quillora");
    EXPECT_EQ(engine.view()->design_size, engine::Size(768, 1024));
    EXPECT_EQ(engine.view()->policy, engine::FitPolicy::exact_fit);
    EXPECT_EQ(engine.win_size(), engine::Size(768, 1024));
    EXPECT_FALSE(engine.show_stats());
    EXPECT_DOUBLE_EQ(engine.frame_interval(), 1.0 / 60.0);
    EXPECT_EQ(engine.gl_context_attributes(), (engine::GlContextAttributes{8, 8, 8, 8, 24, 8}));

    // The first line logged must be the launch's own, at debug level under the tag "main".
    const auto& lines = shell.log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().tag, "main");
    EXPECT_EQ(lines.front().level, engine::LogLevel::debug);

    // The scene handed over during launch is examined after a first step has made it the running
    // one; the screen is its first child.
    shell.step();
    ASSERT_NE(engine.running_scene(), nullptr);
    EXPECT_EQ(engine.running_scene()->children().front()->class_name(), "Loading_Screen");
}

TEST(Launch, SendsEveryPlaceToItsScreen) {
    struct Case {
        framework::Place place;
        const char* screen;
    };
    const Case cases[] = {
        {framework::Place::main_menu, "HelloWorld"},
        {framework::Place::activity_selection, "level_screen"},
        {framework::Place::spa, "spa_screen_playarea"},
        {framework::Place::makeup, "Makeup_screen_playarea"},
        {framework::Place::dressup, "Dressup_playarea"},
    };
    GameHarness game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        framework::go_to(c.place);
        // The switch asked for by go_to is looked at one frame later, when the new scene is
        // running.
        game.step_frames(1);
        ASSERT_NE(game.running_screen(), nullptr);
        EXPECT_EQ(game.running_screen()->class_name(), c.screen);
    }
}

TEST(Launch, KeepsAViewThatExistsAlready) {
    // With a view in place beforehand, the launch must leave it alone: its name stays "test view"
    // and does not become "quillora".
    ShellEngine shell(true);
    launch();
    EXPECT_EQ(shell.engine->view()->name, "test view");
}

TEST(Launch, StartsTheLoopingMusicAtHalfVolume) {
    ShellEngine shell;
    launch();
    const auto& calls = shell.sound.calls();
    // Stops the test before the fixed indexes below could read past the end of the record.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, SoundKind::music);
    EXPECT_EQ(calls[0].file, "celebrity_mainsound.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].kind, SoundKind::music_volume);
    EXPECT_EQ(calls[2].kind, SoundKind::effects_volume);
    // Comparing floats exactly is fine here, since 0.5 and 1.0 have exact binary forms.
    EXPECT_EQ(shell.sound.background_music_volume(), 0.5f);
    EXPECT_EQ(shell.sound.effects_volume(), 1.0f);
}

struct FirstRunCase {
    const char* name;
    std::map<std::string, int> before;
    // The store's expected write record in order, flushes included; empty means that the launch
    // must not touch the store.
    std::vector<std::string> writes;
};

// A marker counts as set only when it holds exactly 1. With temp2 = 2 and temp = -1 both keys
// exist, yet both are written again; with only temp2 = 1 the record is just "temp=1", "flush".
// Each write has its own flush, and temp2 comes before temp.
TEST(Launch, WritesEachFirstRunMarkerOnceWithAFlush) {
    const FirstRunCase cases[] = {
        {"clean", {}, {"temp2=1", "flush", "temp=1", "flush"}},
        {"launched before", {{"temp2", 1}, {"temp", 1}}, {}},
        {"only temp2", {{"temp2", 1}}, {"temp=1", "flush"}},
        {"only temp", {{"temp", 1}}, {"temp2=1", "flush"}},
        {"odd values", {{"temp2", 2}, {"temp", -1}}, {"temp2=1", "flush", "temp=1", "flush"}},
    };
    for (const FirstRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shell for each case keeps the stored values and the write record of one case out
        // of the next.
        ShellEngine shell;
        for (const auto& [key, value] : c.before) {
            // Presetting a value does not enter the write record, so the record holds the launch's
            // writes alone.
            shell.store.preset(key, value);
        }
        launch();
        EXPECT_EQ(shell.store.writes(), c.writes);
        EXPECT_EQ(shell.store.get_int("temp2"), 1);
        EXPECT_EQ(shell.store.get_int("temp"), 1);
        // The launch sets up both of these objects whether or not any marker had to be written.
        EXPECT_NE(globals::set_language, nullptr);
        EXPECT_NE(globals::chack_lock, nullptr);
    }
}

TEST(Launch, MarkersReachTheStoreFileAndSurviveARestart) {
    GameHarness game;
    // The comparator is part of a map's type: without std::less<> this map could not be compared
    // with the ones the store gives back.
    const std::map<std::string, int, std::less<>> marked{{"temp2", 1}, {"temp", 1}};
    // Reads the file itself, not the store's values in memory, which would look right even if
    // nothing had been flushed.
    const auto text = engine::read_file(game.store().file());
    ASSERT_TRUE(text.has_value());
    std::string error;
    EXPECT_EQ(engine::FileStore::parse(*text, error), marked) << error;
    game.restart();
    EXPECT_EQ(game.store().values(), marked);
}

TEST(Launch, MusicIsBackAtHalfVolumeAfterSoundOffAndARestart) {
    GameHarness game;
    game.engine().replace_scene(HelloWorld::createScene());
    game.step_frames(1);
    auto* panel = dynamic_cast<SettingPanelBase*>(game.find_by_class("Baby_setting_panel"));
    ASSERT_NE(panel, nullptr);
    game.tap_node(panel->toggle_button);
    // Lets the panel unfold, so that the sound button is in its place when it is tapped.
    game.step_seconds(1.5);
    game.tap_node(panel->sound_button);
    // Makes sure the sound really went off; without this the checks after the restart would hold
    // even if the tap had done nothing.
    ASSERT_FALSE(globals::is_music_on);
    ASSERT_EQ(game.sound().background_music_volume(), 0.0f);

    game.restart();
    EXPECT_TRUE(globals::is_music_on);
    ASSERT_FALSE(game.sound().calls().empty());
    EXPECT_EQ(game.sound().calls()[0].file, "celebrity_mainsound.mp3");
    EXPECT_EQ(game.sound().background_music_volume(), 0.5f);
    EXPECT_EQ(game.sound().effects_volume(), 1.0f);
}

TEST(Lifecycle, BackgroundStopsTheFrameLoopAndLeavesTheMusicAlone) {
    GameHarness game;
    game.step_frames(10);
    Application& application = native_init();
    // Compared again at the end: neither going to the background nor coming back may make a single
    // sound call.
    const auto sound_calls = game.sound().calls().size();

    application.applicationDidEnterBackground();
    const auto frame = game.engine().frame();
    game.step_frames(30);
    EXPECT_FALSE(game.engine().animating());
    EXPECT_EQ(game.engine().frame(), frame);

    application.applicationWillEnterForeground();
    game.step_frames(30);
    EXPECT_TRUE(game.engine().animating());
    // Exactly 30: the steps asked for in the background are dropped and not caught up on after the
    // return.
    EXPECT_EQ(game.engine().frame(), frame + 30);
    EXPECT_EQ(game.sound().calls().size(), sound_calls);
}

TEST(Lifecycle, RestartReturnsEveryGlobalToItsInitialValue) {
    GameHarness game;
    // Each value set here differs from its initial one, so a global that the restart forgot would
    // show up below.
    globals::scale_view = 0.8f;
    globals::get_rateus_item = globals::kRated;
    globals::FullScreen_ad = 9;
    globals::setting_panel_open_mode = panel_fold::kFoldLeft;
    globals::LanguageID = 7;
    game.restart();
    EXPECT_EQ(globals::scale_view, 1.0f);
    EXPECT_EQ(globals::get_rateus_item, globals::kNotRated);
    EXPECT_EQ(globals::FullScreen_ad, 0);
    EXPECT_EQ(globals::setting_panel_open_mode, panel_fold::kNoFold);
    EXPECT_EQ(globals::LanguageID, 0);
    EXPECT_EQ(globals::Setting_Playarea, nullptr);
    EXPECT_STREQ(globals::AppActivityClassName, "org/quillora/game/AppActivity");
}

}  // namespace
