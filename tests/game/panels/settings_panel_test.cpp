/*
 * Runs the main-menu and in-play settings panels through simulated taps and counted frames,
 * checking their layout, fold, sound switch, host calls and button pulses. A PanelCase holds what
 * differs between the hosts, so one set of test bodies runs on every variant. Each test enters a
 * panel in its own GameHarness, taps the settings button, waits for the fold to end and the
 * one-second tap lock to pass, then taps a button and reads the recorded sounds, host calls and
 * node state. The panels share globals for the music switch, the fold direction and the current
 * in-play panel.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "engine/texture.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/panels/Baby_setting_panel.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game/state/panel_fold.h"
#include "game_harness.h"
#include "probe_screen.h"

namespace {

// Turns seconds into frame counts. The exact-frame checks below hold only while the harness steps
// at this rate.
constexpr int kFps = 60;
constexpr const char* kTap = "tap_sound.mp3";

// The main-menu panel alone in a scene, so nothing else of the main menu calls the host.
SettingPanelBase* enter_main_menu_panel(GameHarness& game) {
    // The panel pointer is taken before the scene is handed over. It is non-owning and stays valid
    // while the engine keeps that scene. One frame then runs so that the panel is live before it
    // is tapped.
    auto scene = engine::Scene::create();
    SettingPanelBase* panel = scene->add_child(Baby_setting_panel::create());
    game.engine().replace_scene(std::move(scene));
    game.step_frames(1);
    return panel;
}

// Finds the panel by class name and not through globals::Setting_Playarea, because only the spa
// keeps its panel there. The cast gives null if no such node fits, so callers check the result
// before using it.
template <class Activity>
SettingPanelBase* enter_activity_panel(GameHarness& game) {
    game.enter<Activity>();
    return dynamic_cast<SettingPanelBase*>(game.find_by_class("Setting_Playarea"));
}

// What one panel variant is expected to look like and do. The fold positions follow from origin
// and direction, so a new variant needs only a new constant here and an entry in the suite.
struct PanelCase {
    const char* name;
    std::function<SettingPanelBase*(GameHarness&)> enter;
    engine::Vec2 origin;  // the common point of the menus, in the panel
    float direction;      // +1 folds to the right, −1 to the left
    // Whether the settings button stands rotated by 180 degrees while the panel is open.
    bool turns;
    const char* tag2_image;
    // Tap sounds heard for one press of the share button: two on the main menu, one in play.
    int share_taps;
};

// Folds left from x 700, so the menus end at 580, 460, 340 and 220.
const PanelCase kMainMenu{"MainMenu", enter_main_menu_panel, {700, 150}, -1,
                          false,      "Rate-Us.png",         2};
const PanelCase kSpa{
    "Spa", enter_activity_panel<spa_screen_playarea>, {60, 960}, 1, true, "Menu-Button.png", 1};
const PanelCase kMakeup{
    "Makeup", enter_activity_panel<Makeup_screen_playarea>, {60, 960}, 1, true, "Menu-Button.png",
    1};
// Folding left from x 60 ends at -420 in the panel's own coordinates. It still fits the screen
// because the dress-up activity places the panel at x 650, which brings the last menu to 230.
const PanelCase kDressup{
    "Dressup", enter_activity_panel<Dressup_playarea>, {60, 960}, -1, true, "Menu-Button.png", 1};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

// Resting place of menu k once open, in panel coordinates. Here k is the index in button_menus,
// from 1 to 4; index 0 is the settings button, which stays put. For the spa and k = 3 this gives
// 60 + 360 = 420.
engine::Vec2 opened(const PanelCase& c, int k) {
    return {c.origin.x + c.direction * 120.0f * static_cast<float>(k), c.origin.y};
}

// Frames from the tap's touch end until menu k has run its whole fold-out.
int fold_frames(int k) {
    // Each further menu takes 0.2 s longer: k = 1 gives 0.7 s or 42 frames, k = 4 gives 1.3 s or
    // 78 frames. Rounding matters because a product such as 0.7 * 60 may land just under the whole
    // number and a plain cast would lose a frame.
    return static_cast<int>(std::lround((0.5 + 0.2 * k) * kFps));
}

// GoogleTest builds a new fixture for each test, so every test starts with its own game and a
// closed panel.
class Panel : public testing::TestWithParam<PanelCase> {
  protected:
    void SetUp() override {
        panel = GetParam().enter(game);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // panel without checking it again.
        ASSERT_NE(panel, nullptr);
        // Drops what was recorded while the panel was being built, so the tests can compare whole
        // lists and counts with the effects of their own taps.
        game.sound().clear();
        game.host().clear();
    }

    // Tags run from 1 to 5 while button_menus is indexed from 0. Each menu's first child is its
    // button, and the static_cast relies on that child being an ImageButton.
    engine::ImageButton* button(int tag) const {
        return static_cast<engine::ImageButton*>(
            panel->button_menus[static_cast<std::size_t>(tag - 1)]->children().front().get());
    }

    // Waits 1.3 s, the fold time of the slowest menu. That is also longer than the one-second
    // lock, so the next tap is accepted and hits a button at its final place.
    void open() {
        game.tap(centre(panel->toggle_button));
        game.step_seconds(1.3);
    }

    GameHarness game;
    SettingPanelBase* panel = nullptr;
};

// GoogleTest allows only letters, digits and underscores in a parameter suffix, so case names must
// have no spaces and must differ within a suite.
std::string panel_name(const testing::TestParamInfo<PanelCase>& info) {
    return info.param.name;
}

TEST_P(Panel, StartsClosedWithItsButtonsStackedUnderTheSettingsButton) {
    const PanelCase& c = GetParam();
    EXPECT_FALSE(panel->panel_open);
    EXPECT_EQ(panel->button_count, 5);
    const std::array<std::string, 5> images{"Setting-Button.png", c.tag2_image, "Sound-On.png",
                                            "main_Share-Button.png", "More.png"};
    for (int tag = 1; tag <= 5; ++tag) {
        SCOPED_TRACE(tag);
        engine::Menu* menu = panel->button_menus[static_cast<std::size_t>(tag - 1)];
        EXPECT_EQ(menu->position(), c.origin);
        EXPECT_EQ(menu->z_order(), 100);
        EXPECT_EQ(button(tag)->tag(), tag);
        EXPECT_EQ(button(tag)->image()->name, images[static_cast<std::size_t>(tag - 1)]);
        EXPECT_EQ(button(tag)->scale_x(), tag == 1 ? 1.2f : 1.0f);
    }
    EXPECT_EQ(button(1), panel->toggle_button);
    // Added last, so it is drawn over the others and takes the taps on the stack.
    EXPECT_EQ(panel->children().back().get(), panel->button_menus[0]);
}

TEST_P(Panel, FoldsOutEachMenuByItsStepOverItsDurationWithAnOvershoot) {
    const PanelCase& c = GetParam();
    game.tap(centre(panel->toggle_button));
    EXPECT_TRUE(panel->panel_open);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{kTap});

    // Steps one frame at a time up to the slowest menu's end, 78 frames, so each menu can be
    // checked on its own last frame while the longer ones are still moving.
    for (int frame = 1; frame <= fold_frames(4); ++frame) {
        game.step_frames(1);
        for (int k = 1; k <= 4; ++k) {
            const engine::Vec2 now = panel->button_menus[static_cast<std::size_t>(k)]->position();
            // Multiplying by the direction makes outward travel positive for panels that fold
            // either way, so one comparison serves both.
            const float travelled = (now.x - c.origin.x) * c.direction;
            const float step = 120.0f * static_cast<float>(k);
            if (frame == fold_frames(k)) {
                EXPECT_FLOAT_EQ(now.x, opened(c, k).x) << "menu " << k;
            } else if (frame == fold_frames(k) * 6 / 10) {
                // About 60% of the way through, integer division gives frame 25 of 42 for k = 1.
                // The back-out ease is already past its target there, which a linear move would
                // not be, so this tells the two apart.
                const double expected =
                    engine::ease_back_out_value(static_cast<double>(frame) / fold_frames(k));
                EXPECT_GT(travelled, step) << "menu " << k << " overshoots";
                EXPECT_NEAR(travelled, step * expected, 0.5) << "menu " << k;
            }
            EXPECT_EQ(now.y, c.origin.y);
        }
    }
    EXPECT_EQ(panel->button_menus[0]->position(), c.origin);
    // Only the in-play panels turn the settings button; the main menu's stays at 0.
    EXPECT_EQ(panel->toggle_button->rotation(), c.turns ? 180.0f : 0.0f);
}

TEST_P(Panel, ClosingReturnsEveryMenuExactlyToTheCommonPoint) {
    const PanelCase& c = GetParam();
    open();
    game.tap(centre(panel->toggle_button));
    EXPECT_FALSE(panel->panel_open);
    game.step_seconds(1.3);
    for (engine::Menu* menu : panel->button_menus) {
        // Compared without a tolerance, so any rounding left over from folding out and back is
        // caught before repeated use could add it up.
        EXPECT_EQ(menu->position(), c.origin);
    }
    EXPECT_EQ(panel->toggle_button->rotation(), 0.0f);
}

TEST_P(Panel, ClosingWhileStillOpeningAlsoReturnsExactly) {
    const PanelCase& c = GetParam();
    game.tap(centre(panel->toggle_button));
    // One second is enough for the lock to end but not for the moves with k = 3 (1.1 s) and k = 4
    // (1.3 s). The close therefore starts from places between the two resting points.
    game.step_seconds(1.0);
    // Menus 4 and 5 are still on their way out.
    ASSERT_NE(panel->button_menus[4]->position(), opened(c, 4));
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.5);
    for (engine::Menu* menu : panel->button_menus) {
        EXPECT_EQ(menu->position(), c.origin);
    }
}

TEST_P(Panel, IgnoresTapsForOneSecondAfterAButton) {
    game.tap(centre(panel->toggle_button));
    for (engine::Menu* menu : panel->button_menus) {
        EXPECT_FALSE(menu->enabled());
    }
    game.step_seconds(0.5);
    // This tap falls inside the lock. It must neither close the panel nor play a sound, and the
    // checks half a second later show that it does not extend the lock either.
    game.tap(centre(panel->toggle_button));
    EXPECT_TRUE(panel->panel_open);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{kTap});

    game.step_seconds(0.5);
    for (engine::Menu* menu : panel->button_menus) {
        EXPECT_TRUE(menu->enabled());
    }
    game.tap(centre(panel->toggle_button));
    EXPECT_FALSE(panel->panel_open);
}

TEST_P(Panel, SoundButtonSwitchesTheSharedSoundOffAndOn) {
    open();
    engine::ImageButton* sound = panel->sound_button;
    ASSERT_EQ(sound, button(3));
    game.tap(centre(sound));
    EXPECT_FALSE(globals::is_music_on);
    EXPECT_EQ(sound->image()->name, "Sound-Off.png");
    // The off picture must also serve as the pressed picture, or the button would show the wrong
    // state while a finger is on it.
    sound->set_selected(true);
    EXPECT_EQ(sound->image()->name, "Sound-Off.png");
    sound->set_selected(false);
    EXPECT_EQ(game.sound().effects_volume(), 0.0f);
    EXPECT_EQ(game.sound().background_music_volume(), 0.0f);

    // Lets the lock from the first press run out, then clears the record so that only the second
    // press is counted.
    game.step_seconds(1);
    game.sound().clear();
    game.tap(centre(sound));
    EXPECT_TRUE(globals::is_music_on);
    EXPECT_EQ(sound->image()->name, "Sound-On.png");
    EXPECT_EQ(game.sound().effects_volume(), 1.0f);
    EXPECT_EQ(game.sound().background_music_volume(), 0.5f);
    // The common tap sound still plays at volume 0, then once more after the switch.
    EXPECT_EQ(game.sound().effects(), (std::vector<std::string>{kTap, kTap}));
    // The volume stored with each play shows the order: the first tap sound comes before the
    // switch takes effect, at 0, and the second comes after it, at 1.
    std::vector<float> volumes;
    for (const auto& call : game.sound().calls()) {
        if (call.file == kTap) {
            volumes.push_back(call.effects_volume);
        }
    }
    EXPECT_EQ(volumes, (std::vector<float>{0.0f, 1.0f}));
}

TEST_P(Panel, ShareAndMoreGamesCallTheHost) {
    const PanelCase& c = GetParam();
    open();
    game.tap(centre(button(4)));
    EXPECT_EQ(game.host().count("shareApp"), 1);
    // The parentheses pick the count-and-value constructor. The 1 is the tap that opened the
    // panel, so the main menu expects three sounds and an in-play panel two.
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>(1 + c.share_taps, kTap));

    game.step_seconds(1);
    game.tap(centre(button(5)));
    EXPECT_EQ(game.host().count("moreGames"), 1);
    EXPECT_TRUE(game.log().contains("More_games"));
    // Both panels' pulses for this button last 18 + 18 + 12 = 48 frames, which is 0.8 s, so the
    // scale has settled by now.
    game.step_seconds(0.8);
    EXPECT_FLOAT_EQ(button(5)->scale_x(), 1.0f);
}

TEST_P(Panel, OpenedButtonsLieOnTheScreenApartFromEachOther) {
    open();
    const engine::Rect screen{0, 0, 768, 1024};
    for (int tag = 1; tag <= 5; ++tag) {
        SCOPED_TRACE(tag);
        const engine::Rect box = button(tag)->world_bounding_box();
        // The boxes are axis-aligned, so two opposite corners on the screen put the whole box on
        // it.
        EXPECT_TRUE(screen.contains_point(box.origin));
        EXPECT_TRUE(screen.contains_point({box.max_x(), box.max_y()}));
        for (int other = 1; other <= 5; ++other) {
            if (other != tag) {
                // Only the centre of each button must be clear of the others, because that is
                // where the taps land; boxes that merely touch at the edges would pass.
                EXPECT_FALSE(
                    button(other)->world_bounding_box().contains_point(centre(button(tag))));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPanel, Panel, testing::Values(kMainMenu, kSpa, kMakeup, kDressup),
                         panel_name);

struct SoundAtBuildCase {
    const char* name;
    // Points to one of the namespace-scope cases above, which live as long as the program.
    const PanelCase* panel;
    bool music_on;
};

void PrintTo(const SoundAtBuildCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelSoundAtBuild : public testing::TestWithParam<SoundAtBuildCase> {};

TEST_P(PanelSoundAtBuild, ShowsTheSharedSwitchAndSetsItsVolumes) {
    using Kind = engine::headless::RecordingSoundPlayer::Kind;
    const SoundAtBuildCase& c = GetParam();
    GameHarness game;
    // Set before the panel is entered, because the panel takes its picture and volumes from the
    // switch as it is built. The record is cleared next, so the lists below hold exactly the calls
    // made on entering.
    globals::is_music_on = c.music_on;
    game.sound().clear();
    SettingPanelBase* panel = c.panel->enter(game);
    ASSERT_NE(panel, nullptr);

    std::vector<Kind> kinds;
    for (const auto& call : game.sound().calls()) {
        kinds.push_back(call.kind);
    }
    if (c.music_on) {
        EXPECT_EQ(kinds, (std::vector<Kind>{Kind::music_volume, Kind::effects_volume,
                                            Kind::resume_music}));
        EXPECT_EQ(game.sound().background_music_volume(), 0.5f);
        EXPECT_EQ(game.sound().effects_volume(), 1.0f);
    } else {
        // The music keeps playing, silent; it is neither stopped nor resumed.
        EXPECT_EQ(kinds, (std::vector<Kind>{Kind::music_volume, Kind::effects_volume}));
        EXPECT_EQ(game.sound().background_music_volume(), 0.0f);
        EXPECT_EQ(game.sound().effects_volume(), 0.0f);
    }
    EXPECT_EQ(panel->sound_button->image()->name, c.music_on ? "Sound-On.png" : "Sound-Off.png");
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelSoundAtBuild,
                         testing::Values(SoundAtBuildCase{"MainMenuOn", &kMainMenu, true},
                                         SoundAtBuildCase{"MainMenuOff", &kMainMenu, false},
                                         SoundAtBuildCase{"DressupOn", &kDressup, true},
                                         SoundAtBuildCase{"DressupOff", &kDressup, false}),
                         [](const testing::TestParamInfo<SoundAtBuildCase>& info) {
                             return std::string(info.param.name);
                         });

struct PulseCase {
    const char* name;
    const PanelCase* panel;
    int tag;
    // Each scale-to: its frames and the scale it ends at (times the button scale, 1 here).
    std::vector<std::pair<int, float>> steps;
};

void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonPulse : public testing::TestWithParam<PulseCase> {};

TEST_P(ButtonPulse, RunsItsScalesOverTheirDurationsAndEndsAtTheButtonScale) {
    const PulseCase& c = GetParam();
    GameHarness game;
    SettingPanelBase* panel = c.panel->enter(game);
    ASSERT_NE(panel, nullptr);
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.3);
    const engine::Node* pressed =
        panel->button_menus[static_cast<std::size_t>(c.tag - 1)]->children().front().get();
    // The pulse takes its first step on the frame of the touch end.
    game.tap(centre(pressed));
    // The frame of the touch end is already counted, so the first wait is one frame shorter. For
    // steps of 18, 18 and 12 frames the loop steps 17, 18 and 12 and lands on the last frame of
    // each scale.
    int stepped = 1;
    int step_end = 0;
    for (const auto& [step_frames, scale] : c.steps) {
        step_end += step_frames;
        game.step_frames(step_end - stepped);
        stepped = step_end;
        EXPECT_NEAR(pressed->scale_x(), scale, 1e-3) << "after " << stepped << " frames";
    }
    // An empty list means the button must not pulse at all. It is watched for 48 frames, as long
    // as the longest pulse in the cases.
    if (c.steps.empty()) {
        for (int frame = 0; frame < 48; ++frame) {
            game.step_frames(1);
            EXPECT_EQ(pressed->scale_x(), 1.0f);
        }
        return;
    }
    // One frame past the end, the scale must be exactly 1, without the tolerance used on the way,
    // and nothing may go on changing it.
    game.step_frames(1);
    EXPECT_EQ(pressed->scale_x(), 1.0f);
}

// 0.2 s = 12 frames, 0.3 s = 18 frames.
const std::vector<std::pair<int, float>> kBounce{{18, 0.5f}, {18, 1.2f}, {12, 1.0f}};
const std::vector<std::pair<int, float>> kShare{{12, 0.5f}, {12, 1.0f}};

// The in-play level case ends 25 frames after the touch, counting the touch frame and the closing
// one. That is before the scene change half a second (30 frames) after the press, so the button
// being read still exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPulse,
    testing::Values(PulseCase{"MainMenuRate", &kMainMenu, 2, kBounce},
                    PulseCase{"MainMenuSound", &kMainMenu, 3, kBounce},
                    PulseCase{"MainMenuShare", &kMainMenu, 4, kShare},
                    PulseCase{"MainMenuMore", &kMainMenu, 5, kBounce},
                    PulseCase{"InPlayLevel", &kSpa, 2, {{12, 0.9f}, {12, 1.0f}}},
                    PulseCase{"InPlaySound", &kSpa, 3, {}},
                    PulseCase{"InPlayShare", &kSpa, 4, kShare},
                    PulseCase{"InPlayMore", &kSpa, 5, {{18, 0.5f}, {18, 1.0f}, {12, 1.0f}}}),
    [](const testing::TestParamInfo<PulseCase>& info) { return std::string(info.param.name); });

// A panel has no backdrop: taps outside its buttons, and taps on its buttons while they are
// locked, reach the screen below.
TEST(PanelTaps, ReachTheScreenBelowExceptOnAnEnabledButton) {
    // Factories rather than panels, so each panel is built inside its own game after the globals
    // are set. The explicit return type lets both panel classes share one array.
    const std::function<std::unique_ptr<SettingPanelBase>()> panels[] = {
        [] { return std::unique_ptr<SettingPanelBase>(Baby_setting_panel::create()); },
        [] { return std::unique_ptr<SettingPanelBase>(Setting_Playarea::create()); },
    };
    for (const auto& make_panel : panels) {
        GameHarness game;
        // Normally the activity chooses the fold before its panel is built. No activity runs here,
        // so the test has to choose one itself.
        globals::setting_panel_open_mode = panel_fold::kFoldRight;
        ProbeScreen* below = nullptr;
        auto scene = ProbeScreen::createScene(&below, probe::kPlain);
        SettingPanelBase* panel = below->add_child(make_panel(), 5);
        SCOPED_TRACE(panel->class_name());
        game.engine().replace_scene(std::move(scene));
        game.step_frames(1);

        game.tap({400, 500});
        // Counts the touches that reached the screen below: the tap on empty space gets through,
        // the one on the settings button is taken, and the repeat during the lock gets through
        // again, giving 1, 1 and 2.
        EXPECT_EQ(below->began.size(), 1u);
        game.tap(centre(panel->toggle_button));
        EXPECT_TRUE(panel->panel_open);
        EXPECT_EQ(below->began.size(), 1u);
        game.tap(centre(panel->toggle_button));
        EXPECT_TRUE(panel->panel_open);
        EXPECT_EQ(below->began.size(), 2u);
    }
}

TEST(MainMenuPanel, RateButtonAsksTheHostWithoutUnlocking) {
    GameHarness game;
    SettingPanelBase* panel = enter_main_menu_panel(game);
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.3);
    auto* rate = panel->button_menus[1]->children().front().get();
    game.tap(centre(rate));
    EXPECT_EQ(game.host().count("rateUs"), 1);
    EXPECT_TRUE(game.log().contains("RATE US"));
    game.step_seconds(0.3);
    // After 0.3 s the first scale, 18 frames down to 0.5, has just ended. The tolerance covers one
    // frame of the next one, which grows by 0.7 over 18 frames, or about 0.04 a frame.
    EXPECT_NEAR(rate->scale_x(), 0.5f, 0.05f);
    game.step_seconds(0.5);
    EXPECT_EQ(rate->scale_x(), 1.0f);

    // The press is noted in the shared global, but the stored lock value must stay 0.
    EXPECT_EQ(globals::get_rateus_item, 1);
    EXPECT_EQ(game.store().get_int(keys::chack_lock_level), 0);
}

TEST(InPlayPanel, LevelButtonReturnsToTheActivitySelectionHalfASecondLater) {
    GameHarness game;
    SettingPanelBase* panel = enter_activity_panel<spa_screen_playarea>(game);
    ASSERT_NE(panel, nullptr);
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.3);
    game.tap(centre(panel->button_menus[1]->children().front().get()));

    // Frame 29 must still show the spa and frame 30 the activity selection, which pins the delay
    // to the exact frame.
    game.step_frames(kFps / 2 - 1);
    EXPECT_NE(game.screen<spa_screen_playarea>(), nullptr);
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

// Goes from the main menu through the hub to the spa with real taps, so the switch has to outlive
// two scene changes and a newly built panel of another class.
TEST(InPlayPanel, SoundSwitchedOffOnTheMainMenuStaysOffInTheActivities) {
    GameHarness game;
    auto* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    auto* panel = dynamic_cast<Baby_setting_panel*>(game.find_by_class("Baby_setting_panel"));
    ASSERT_NE(panel, nullptr);
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.3);
    game.tap(centre(panel->sound_button));
    ASSERT_FALSE(globals::is_music_on);

    game.step_seconds(1);
    game.tap(centre(menu->play_button));
    game.step_frames(1);
    auto* hub = game.screen<level_screen>();
    ASSERT_NE(hub, nullptr);
    game.tap(centre(hub->spa_tile));
    // The spa tile changes the scene one second after the tap, so this wait is needed before the
    // spa can be found.
    game.step_seconds(1);
    ASSERT_NE(game.screen<spa_screen_playarea>(), nullptr);

    ASSERT_NE(globals::Setting_Playarea, nullptr);
    EXPECT_EQ(globals::Setting_Playarea->sound_button->image()->name, "Sound-Off.png");
    EXPECT_EQ(game.sound().effects_volume(), 0.0f);
    EXPECT_EQ(game.sound().background_music_volume(), 0.0f);
}

constexpr int kRight = panel_fold::kFoldRight;
constexpr int kLeft = panel_fold::kFoldLeft;

struct HostCase {
    const char* name;
    std::function<SettingPanelBase*(GameHarness&)> enter;
    int mode;
    int z_order;
    engine::Vec2 position;
    // True only for the spa; the other activities add a panel without storing it in
    // globals::Setting_Playarea.
    bool kept_in_global;
};

void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelHost : public testing::TestWithParam<HostCase> {};

TEST_P(PanelHost, AddsThePanelWhereTheActivityWantsIt) {
    const HostCase& c = GetParam();
    GameHarness game;
    SettingPanelBase* panel = c.enter(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(globals::setting_panel_open_mode, c.mode);
    EXPECT_EQ(panel->z_order(), c.z_order);
    EXPECT_EQ(panel->position(), c.position);
    EXPECT_EQ(panel->parent(), game.running_screen());
    EXPECT_EQ(globals::Setting_Playarea == panel, c.kept_in_global);

    // Leaving the activity destroys the panel; the global never points to a gone panel.
    game.key_back();
    game.step_frames(1);
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_EQ(globals::Setting_Playarea, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachActivity, PanelHost,
    testing::Values(
        HostCase{"Spa", enter_activity_panel<spa_screen_playarea>, kRight, 5, {0, 0}, true},
        HostCase{"Makeup", enter_activity_panel<Makeup_screen_playarea>, kRight, 5, {0, 0}, false},
        HostCase{"Dressup", enter_activity_panel<Dressup_playarea>, kLeft, 550, {650, 0}, false}),
    [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

TEST(InPlayPanel, DressUpLogsItsBuildSteps) {
    GameHarness game;
    ASSERT_NE(enter_activity_panel<Dressup_playarea>(game), nullptr);
    const auto& lines = game.log().lines();
    // Gives the index of the first log line equal to the text, or -1. The index is cast to int so
    // that -1 compares below every real position and a missing line fails the checks.
    auto find = [&](const char* text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text == text) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    EXPECT_GE(find("Main Dressup"), 0);
    EXPECT_GT(find("Main Setting_Playarea"), find("Main Dressup"));
}

TEST(InPlayPanel, TheSpaCanPressItsOwnSettingsButton) {
    GameHarness game;
    SettingPanelBase* panel = enter_activity_panel<spa_screen_playarea>(game);
    ASSERT_EQ(globals::Setting_Playarea, panel);
    // Calls the handler directly, without a touch, as code holding the global pointer can. The
    // last menu must still end four steps of 120 from x 60, at 540.
    globals::Setting_Playarea->panel_clicked(globals::Setting_Playarea->toggle_button);
    EXPECT_TRUE(panel->panel_open);
    game.step_seconds(1.3);
    EXPECT_FLOAT_EQ(panel->button_menus[4]->position().x, 60 + 480);
}

}  // namespace
