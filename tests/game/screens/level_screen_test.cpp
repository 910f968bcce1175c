/*
 * Plays the activity-selection screen as a player would: it enters the screen in a game harness,
 * taps tiles and buttons, steps frames, then looks at the running screen, the sounds, the log and
 * the host calls. Time is counted in frames, so each wait is checked on both sides of its end. The
 * unlock flag and the banner scale are globals read by the screen, so a test sets them after its
 * harness exists and before it enters the screen. Parameter tables hold pointers to members, which
 * are resolved against the screen once it has been built. The last tests cover the tiles' idle
 * hops and the way back from each activity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "engine/particles.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Rate_Us_Popup_screen.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game_harness.h"
#include "shell_engine.h"

namespace {

// Delays in the case tables are seconds times this, so 3 * kFps is a wait of 180 frames.
constexpr int kFps = 60;

class Hub : public testing::Test {
  protected:
    void SetUp() override { enter(); }

    // Clears the sounds and host calls made while entering, so tests count from zero; the log is
    // kept, and the first test reads "1_level" from it. A failed assertion here returns from this
    // helper alone: gtest then skips the test body when SetUp made the call, but a test that calls
    // it midway carries on.
    void enter() {
        hub = game.enter<level_screen>();
        ASSERT_NE(hub, nullptr);
        game.sound().clear();
        game.host().clear();
    }

    GameHarness game;
    // Reassigned by each enter(). Once a tap has led to another screen, tests ask game.screen<T>()
    // what is running instead of following this pointer.
    level_screen* hub = nullptr;
};

TEST_F(Hub, RequestsAFullScreenAdvertAtEveryBuild) {
    EXPECT_TRUE(game.log().contains("1_level"));
    // SetUp has cleared the host calls of the first build, so this second build brings the count
    // to 1.
    hub = game.enter<level_screen>();
    EXPECT_EQ(game.host().count("showFullAd"), 1);

    // Back from an activity is a build too.
    game.enter<Makeup_screen_playarea>();
    game.key_back();
    game.step_frames(1);
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    // Still one more than before: entering the makeup screen adds no request, and the hub built on
    // the way back adds one.
    EXPECT_EQ(game.host().count("showFullAd"), 2);
}

struct TileCase {
    const char* name;
    // A pointer to member, because the cases are made before any screen exists; hub->*c.tile picks
    // the sprite at run time.
    engine::Sprite* level_screen::*tile;
    bool unlocked;
    int delay_frames;
    // A predicate rather than a type, since the screen class is a template argument of game.screen
    // and cannot be stored in a table.
    std::function<bool(GameHarness&)> arrived;
    int chosen_tile;  // level_screen::kSpaTile (1), kMakeupTile (2) or kDressTile (3)
    const char* burst;
};

// gtest finds this by argument lookup and prints the case name in failure messages; without it the
// struct would show up as raw bytes.
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

// Becomes the suffix of the test name, so each case name must be unique and made of letters,
// digits and underscores.
std::string tile_name(const testing::TestParamInfo<TileCase>& info) {
    return info.param.name;
}

class HubTile : public Hub, public testing::WithParamInterface<TileCase> {
  protected:
    // The flag has to be set before Hub::SetUp, which builds the screen. The cases without it run
    // with the dress tile still locked.
    void SetUp() override {
        if (GetParam().unlocked) {
            globals::get_rateus_item = globals::kRated;
        }
        Hub::SetUp();
    }
};

TEST_P(HubTile, ChangesToItsActivityAfterItsDelayAndNotBefore) {
    const TileCase& c = GetParam();
    game.tap(centre(hub->*c.tile));
    EXPECT_EQ(hub->chosen_tile, c.chosen_tile);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"level_viewtap.mp3"});

    // The tap took two frames; the change is asked for on the delay's last frame and made on
    // the frame after.
    game.step_frames(c.delay_frames - 2);
    // This is frame 60 for spa and makeup (2 for the tap and 58 stepped) and frame 180 for
    // dress-up. The same hub object must still be running.
    EXPECT_EQ(game.screen<level_screen>(), hub);
    // The change needs one frame more; the second is slack.
    game.step_frames(2);
    EXPECT_TRUE(c.arrived(game));
}

TEST_P(HubTile, BurstsItsEffectAtTheTouchPointAfterATenthOfASecond) {
    const TileCase& c = GetParam();
    const engine::Vec2 touch = centre(hub->*c.tile);
    game.tap(touch);
    // The tap has used two frames, fewer than the six that make up a tenth of a second, so nothing
    // may have burst yet.
    EXPECT_EQ(hub->burst, nullptr);
    game.step_seconds(0.1);
    ASSERT_NE(hub->burst, nullptr);
    EXPECT_EQ(hub->burst->file(), c.burst);
    EXPECT_EQ(hub->burst->z_order(), 5000);
    EXPECT_NEAR(hub->burst->position().x, touch.x, 1e-3);
    EXPECT_NEAR(hub->burst->position().y, touch.y, 1e-3);
    EXPECT_EQ(hub->burst->scale_x(), 1.0f);
    EXPECT_EQ(hub->burst->scale_y(), 1.0f);
}

// A child taps the tile again and again while waiting: every tap is heard, but the activity
// comes at the moment the first tap gave it.
TEST_P(HubTile, TappingAgainWhileWaitingKeepsTheFirstTapsMoment) {
    const TileCase& c = GetParam();
    // A quarter of the wait: 15 frames for a delay of 60, 45 for a delay of 180.
    const int every = c.delay_frames / 4;
    int taps = 0;
    int elapsed = 0;
    // For a delay of 60 the taps fall at 0, 15 and 30, and the loop stops at 45 because 45 + 15 is
    // not below 60. That leaves the last quarter to be stepped after the loop.
    for (; elapsed + every < c.delay_frames; elapsed += every) {
        game.tap(centre(hub->*c.tile));
        game.step_frames(every - 2);
        ++taps;
    }
    // Guards the test itself: with a very short delay the loop would tap too seldom to show
    // anything about repeated taps.
    ASSERT_GE(taps, 3);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>(taps, "level_viewtap.mp3"));

    game.step_frames(c.delay_frames - elapsed);
    EXPECT_EQ(game.screen<level_screen>(), hub);
    game.step_frames(2);
    // If a later tap restarted the wait, the one at frame 30 would put the change off to about
    // frame 90, and the hub would still be running here.
    EXPECT_TRUE(c.arrived(game));
}

// Plain functions around the template call, so that a case can store one as its predicate.
bool at_spa(GameHarness& game) {
    return game.screen<spa_screen_playarea>() != nullptr;
}
bool at_makeup(GameHarness& game) {
    return game.screen<Makeup_screen_playarea>() != nullptr;
}
bool at_dressup(GameHarness& game) {
    return game.screen<Dressup_playarea>() != nullptr;
}

// The dress tile needs the unlocked flag here, because a tap on it while locked opens the popup
// instead of an activity.
INSTANTIATE_TEST_SUITE_P(EachTile, HubTile,
                         testing::Values(TileCase{"Spa", &level_screen::spa_tile, false, kFps,
                                                  at_spa, 1, "ExplodingRing.plist"},
                                         TileCase{"Makeup", &level_screen::makeup_tile, false, kFps,
                                                  at_makeup, 2, "dress.plist"},
                                         TileCase{"UnlockedDressUp", &level_screen::dress_tile,
                                                  true, 3 * kFps, at_dressup, 3,
                                                  "Complete_Star_Blue_Particle.plist"}),
                         tile_name);

// The delay and the predicate both belong to the first entry of taps; the later entries are
// distractions that must change nothing.
struct FirstTileCase {
    const char* name;
    std::vector<engine::Sprite * level_screen::*> taps;  // a third of a second apart
    int delay_frames;                                    // of the first tile
    std::function<bool(GameHarness&)> arrived;
};

void PrintTo(const FirstTileCase& c, std::ostream* os) {
    *os << c.name;
}

class HubFirstTile : public Hub, public testing::WithParamInterface<FirstTileCase> {
  protected:
    // Set for each case, so that a tap on the dress tile is a real choice of activity and not a
    // request for the popup.
    void SetUp() override {
        globals::get_rateus_item = globals::kRated;
        Hub::SetUp();
    }
};

// Other tiles tapped while an activity is on its way neither replace it nor move its moment.
TEST_P(HubFirstTile, TheFirstTileTappedChoosesTheActivity) {
    const FirstTileCase& c = GetParam();
    // 20 frames between taps, two of them spent by the tap itself.
    const int every = kFps / 3;
    int elapsed = 0;
    for (engine::Sprite* level_screen::*tile : c.taps) {
        game.tap(centre(hub->*tile));
        game.step_frames(every - 2);
        elapsed += every;
    }
    // The taps must fit inside the first tile's wait, or the remaining step count would be zero or
    // negative. Three taps take 60 frames, which suits the dress tile's 180 but would fail for a
    // one-second tile; those cases have two taps, 40 frames.
    ASSERT_LT(elapsed, c.delay_frames);
    game.step_frames(c.delay_frames - elapsed);
    EXPECT_EQ(game.screen<level_screen>(), hub);
    game.step_frames(2);
    EXPECT_TRUE(c.arrived(game));
}

// The dress-up case puts the slowest tile first. Spa, tapped at frame 20, would take over near
// frame 80 if it could replace the first choice, well before the check at frame 180.
INSTANTIATE_TEST_SUITE_P(
    Orders, HubFirstTile,
    testing::Values(
        FirstTileCase{
            "DressUpThenSpaAndMakeup",
            {&level_screen::dress_tile, &level_screen::spa_tile, &level_screen::makeup_tile},
            3 * kFps,
            at_dressup},
        FirstTileCase{
            "SpaThenDressUp", {&level_screen::spa_tile, &level_screen::dress_tile}, kFps, at_spa},
        FirstTileCase{"MakeupThenSpa",
                      {&level_screen::makeup_tile, &level_screen::spa_tile},
                      kFps,
                      at_makeup}),
    [](const testing::TestParamInfo<FirstTileCase>& info) { return std::string(info.param.name); });

TEST_F(Hub, LockedDressTileOpensTheRateUsPopupWithoutBurstOrSceneChange) {
    EXPECT_EQ(hub->dress_tile->opacity(), 200);
    EXPECT_TRUE(hub->dress_lock->visible());
    game.tap(centre(hub->dress_tile));

    // The popup is a child of the hub and not a scene of its own, so the hub stays the running
    // screen. The size is asserted before front() is used, which needs a non-empty vector.
    const std::vector<Rate_Us_Popup_screen*> shown = children_of<Rate_Us_Popup_screen>(*hub);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->z_order(), 100);
    // The choice is recorded even though the tile is locked.
    EXPECT_EQ(hub->chosen_tile, level_screen::kDressTile);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"level_viewtap.mp3"});

    // Longer than the unlocked tile's three-second wait, so a burst or scene change that was
    // merely delayed would show up here.
    game.step_seconds(4);
    EXPECT_EQ(hub->burst, nullptr);
    EXPECT_EQ(game.screen<level_screen>(), hub);
    EXPECT_EQ(hub->dress_tile->opacity(), 200);
}

// The lock lies over the tile; a tap on it must count as one tap, with one popup and one sound,
// and not once for each sprite.
TEST_F(Hub, TappingTheLockOnTheDressTileOpensThePopupToo) {
    game.tap(centre(hub->dress_lock));
    EXPECT_EQ(children_of<Rate_Us_Popup_screen>(*hub).size(), 1u);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"level_viewtap.mp3"});
}

struct BuildLinesCase {
    const char* name;
    int get_rateus_item;
    std::vector<std::string> lines;
};

// Does not use the Hub fixture, because the flag must be set and the log emptied before the screen
// is built.
TEST(HubBuild, WritesItsProgressLinesInBuildOrder) {
    const std::vector<std::string> locked{"1_level", "Android full screen called",
                                          "2_level", "3_level",
                                          "4_level", "5_level",
                                          "6_level", "8_level"};
    std::vector<std::string> unlocked = locked;
    // The rated build writes the same lines and then one more at the end.
    unlocked.push_back("if(get_rateus_item==2)");
    const BuildLinesCase cases[] = {{"locked", globals::kNotRated, locked},
                                    {"rated", globals::kRated, unlocked}};
    for (const BuildLinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        globals::get_rateus_item = c.get_rateus_item;
        game.log().clear();
        // No frame is stepped after this, so the log holds the lines of the build and not the
        // "4.1" that each frame adds.
        framework::go_to<level_screen>();
        std::vector<std::string> written;
        for (const auto& line : game.log().lines()) {
            written.push_back(line.text);
        }
        EXPECT_EQ(written, c.lines);
        EXPECT_EQ(game.host().count("showFullAd"), 1);
    }
}

TEST_F(Hub, ChecksTheStoredKeyEveryFrame) {
    // Frames already run during SetUp have written this line too, so the test compares the growth
    // and not the total.
    const int before = game.log().count("4.1");
    game.step_frames(5);
    EXPECT_EQ(game.log().count("4.1"), before + 5);
    // The log is matched by whole lines: it already holds "5_level" from the build, and that must
    // not count as "5". The bare "5" appears when the stored key unlocks the tile.
    EXPECT_FALSE(game.log().contains("5"));
}

struct PulseCase {
    const char* name;
    // Returns the button as a plain node, so the table does not depend on the type of each member.
    engine::Node* (*button)(level_screen&);
    int half_frames;  // frames of each scale-to
};

// Steps until the button's scale is `value`: the frames it took, or -1 after `limit` frames.
int frames_until_scale(GameHarness& game, const engine::Node& button, float value, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        // Steps before it looks, so the smallest answer is 1 even if the button already has the
        // value on entry.
        game.step_frames(1);
        if (std::abs(button.scale_x() - value) < 1e-4f) {
            return frame;
        }
    }
    // Negative, so a timeout cannot pass for a frame count.
    return -1;
}

TEST_F(Hub, HomeAndNextButtonsPulseBetween0_9And1) {
    const PulseCase cases[] = {
        {"home", [](level_screen& screen) -> engine::Node* { return screen.home_button; }, 48},
        {"next", [](level_screen& screen) -> engine::Node* { return screen.next_button; }, 30},
    };
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Node& button = *c.button(*hub);
        // Two whole pulses, 192 frames for the home button, which is ample to meet either end from
        // any phase.
        const int limit = 4 * c.half_frames;
        // The phase is unknown at this point, so this first search just lines up with the low end.
        // The two exact counts that follow start from a known end of the pulse.
        ASSERT_GE(frames_until_scale(game, button, 0.9f, limit), 0);
        EXPECT_EQ(frames_until_scale(game, button, 1.0f, limit), c.half_frames);
        EXPECT_EQ(frames_until_scale(game, button, 0.9f, limit), c.half_frames);
        // One full pulse, down and up, checked on each frame for overshoot at either end.
        for (int frame = 0; frame < 2 * c.half_frames; ++frame) {
            game.step_frames(1);
            EXPECT_GE(button.scale_x(), 0.9f - 1e-4f);
            EXPECT_LE(button.scale_x(), 1.0f + 1e-4f);
        }
    }
}

struct HubTouchCase {
    const char* name;
    float scale_view;
    engine::Sprite* level_screen::*tile;
    bool from_top;    // the point is measured from the drawn top edge, else the bottom edge
    float offset;     // world points up from that edge
    int chosen_tile;  // 0 (kNoTile): the tap misses every tile
};

void PrintTo(const HubTouchCase& c, std::ostream* os) {
    *os << c.name;
}

class HubTouch : public testing::TestWithParam<HubTouchCase> {};

// With a banner the hub shrinks toward its top edge; a touch lands on the tile drawn under it,
// near its edges too, in the upper half and the lower half alike.
TEST_P(HubTouch, TouchesLandOnTheTileDrawnUnderTheFinger) {
    const HubTouchCase& c = GetParam();
    GameHarness game;
    // Set before the screen is entered, in place of the Hub fixture, whose SetUp would already
    // have built it.
    globals::scale_view = c.scale_view;
    level_screen* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    // Gives the scale time to take effect, yet stays below the one second that is the shortest
    // wait before a tile hops, so the tile is at rest when it is measured.
    game.step_frames(10);
    ASSERT_EQ(hub->scale_y(), c.scale_view);

    // Taken after scaling, so the edges are where the tile is drawn and not where it was laid out.
    const engine::Rect box = (hub->*c.tile)->world_bounding_box();
    // y grows upward: from the top edge, -10 is ten points inside the tile and 10 is ten points
    // above it.
    game.tap({box.mid_x(), (c.from_top ? box.max_y() : box.min_y()) + c.offset});
    EXPECT_EQ(hub->chosen_tile, c.chosen_tile);
}

// Scaling toward the top moves a point up by a share of its distance from the top, a tenth at 0.9.
// The low dress tile therefore shifts more than the high spa tile, and both are tried to catch a
// touch mapped without that shift.
INSTANTIATE_TEST_SUITE_P(
    Cases, HubTouch,
    testing::Values(
        HubTouchCase{"BannerLowTileInsideItsTop", 0.9f, &level_screen::dress_tile, true, -10, 3},
        HubTouchCase{"BannerLowTileJustAboveIt", 0.9f, &level_screen::dress_tile, true, 10, 0},
        HubTouchCase{"BannerLowTileInsideItsBottom", 0.9f, &level_screen::dress_tile, false, 10, 3},
        HubTouchCase{"BannerHighTileInsideItsTop", 0.9f, &level_screen::spa_tile, true, -10, 1},
        HubTouchCase{"BannerHighTileJustAboveIt", 0.9f, &level_screen::spa_tile, true, 10, 0},
        HubTouchCase{"BannerHighTileInsideItsBottom", 0.9f, &level_screen::spa_tile, false, 10, 1},
        HubTouchCase{"NoBannerJustAbove", 1.0f, &level_screen::dress_tile, true, 10, 0},
        HubTouchCase{"NoBannerInsideTheBottom", 1.0f, &level_screen::dress_tile, false, 10, 3}),
    [](const testing::TestParamInfo<HubTouchCase>& info) { return std::string(info.param.name); });

TEST(HubUnlock, StoredKeyUnlocksTheDressTileOnTheFirstHubFrameAfterALaunch) {
    GameHarness game;
    game.store().set_int(keys::chack_lock_level, 2);
    // Written out before the restart, so that the new launch can find the value.
    game.store().flush();
    game.restart();
    // The launch leaves the flag unset, which shows that the hub's own check of the key does the
    // unlocking.
    ASSERT_EQ(globals::get_rateus_item, globals::kNotRated);

    level_screen* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(globals::get_rateus_item, globals::kRated);
    EXPECT_EQ(hub->dress_tile->opacity(), 255);
    EXPECT_FALSE(hub->dress_lock->visible());
    // The lock is also moved far outside the 768 by 1024 area, besides being hidden.
    EXPECT_EQ(hub->dress_lock->position(), (engine::Vec2{2000, 2000}));
    EXPECT_TRUE(game.log().contains("5"));
}

TEST_F(Hub, UnlocksWithinAFrameOfTheKeyBeingWrittenWithoutAFileRead) {
    // Only the in-memory value changes: the check never goes to the file.
    game.store().set_int(keys::chack_lock_level, 2);
    // There is no flush and no new screen: the hub that is already running must notice the value
    // within this one frame.
    game.step_frames(1);
    EXPECT_EQ(hub->dress_tile->opacity(), 255);
    EXPECT_FALSE(hub->dress_lock->visible());
    EXPECT_EQ(globals::get_rateus_item, globals::kRated);
}

TEST_F(Hub, OtherStoredValuesKeepTheTileLocked) {
    // The neighbours of 2 and its negative are included, so a check such as "at least 2" or "not
    // zero" would fail. The values share one hub, which works because none of them may unlock it.
    for (int value : {0, 1, 3, -2}) {
        SCOPED_TRACE(value);
        game.store().set_int(keys::chack_lock_level, value);
        game.step_frames(2);
        EXPECT_EQ(hub->dress_tile->opacity(), 200);
        EXPECT_TRUE(hub->dress_lock->visible());
        EXPECT_EQ(globals::get_rateus_item, globals::kNotRated);
    }
}

TEST_F(Hub, NextLeadsToTheGamesLinkScreen) {
    game.tap(centre(hub->next_button));
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"level_viewtap.mp3"});
    // Next has no wait like the tiles: one frame after the tap the new screen is up.
    game.step_frames(1);
    EXPECT_NE(game.screen<GamesLink_Screen>(), nullptr);
}

TEST_F(Hub, HomeButtonAndBackKeyLeadToTheMainMenu) {
    game.tap(centre(hub->home_button));
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);

    // The home button has replaced the hub, so a new one is needed before the back key can be
    // tried.
    enter();
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_TRUE(game.log().contains("You pressed back button"));
}

TEST_F(Hub, VideoButtonShowsAnAdvertAndLocksInputFor0_8Seconds) {
    game.tap(centre(hub->video_button));
    EXPECT_EQ(game.host().count("displayVideoAds"), 1);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    // Input is switched off at the dispatcher, so the lock covers the whole game and not just this
    // button.
    EXPECT_FALSE(game.engine().dispatcher().enabled());
    game.step_seconds(0.8);
    EXPECT_TRUE(game.engine().dispatcher().enabled());
}

TEST_F(Hub, EveryButtonAndTileCanBeTappedOnItsOwn) {
    const engine::Rect screen{0, 0, 768, 1024};
    const std::vector<const engine::Node*> targets{hub->spa_tile,    hub->makeup_tile,
                                                   hub->dress_tile,  hub->video_button,
                                                   hub->next_button, hub->home_button};
    for (const engine::Node* target : targets) {
        const engine::Rect box = target->world_bounding_box();
        // The boxes are upright rectangles, so two opposite corners inside the screen put the
        // whole box inside.
        EXPECT_TRUE(screen.contains_point(box.origin));
        EXPECT_TRUE(screen.contains_point({box.max_x(), box.max_y()}));
        EXPECT_GE(box.size.width, 80);
        EXPECT_GE(box.size.height, 80);
        for (const engine::Node* other : targets) {
            if (other != target) {
                // Edges may overlap; what must hold is that the centre of each target lies outside
                // the other boxes. The two loops try each pair in both directions.
                EXPECT_FALSE(other->world_bounding_box().contains_point(centre(target)));
            }
        }
    }
    // The lock sits on its tile.
    const engine::Rect tile = hub->dress_tile->world_bounding_box();
    const engine::Rect lock = hub->dress_lock->world_bounding_box();
    EXPECT_TRUE(tile.contains_point(lock.origin));
    EXPECT_TRUE(tile.contains_point({lock.max_x(), lock.max_y()}));
}

// Uses the bare shell engine, whose random source can be queued, so that the delays are known in
// advance.
TEST(HubTiles, EachTileWaitsItsOwnRandomDelayThenHopsInPlace) {
    ShellEngine shell;
    // Draws 5, 0, 4: delays of 3, 1 and 2 seconds (draw modulo 3, plus 1).
    for (std::uint32_t draw : {5u, 0u, 4u}) {
        shell.random.queue(draw);
    }
    // The draws must be queued before this, since the tiles take them in the order spa, makeup,
    // dress.
    shell.engine->run_with_scene(level_screen::createScene());
    shell.step();
    auto* hub =
        dynamic_cast<level_screen*>(shell.engine->running_scene()->children().front().get());
    ASSERT_NE(hub, nullptr);

    const std::array<engine::Sprite*, 3> tiles{hub->spa_tile, hub->makeup_tile, hub->dress_tile};
    std::array<engine::Vec2, 3> rest{};
    // -1 means the tile has not moved yet, so a tile that stays still fails the comparison with a
    // clear value.
    std::array<int, 3> first_hop{-1, -1, -1};
    std::array<float, 3> highest{};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        rest[i] = tiles[i]->position();
        highest[i] = rest[i].y;
    }
    // Four seconds cover the longest delay, 180 frames, and leave another 60 for that tile to
    // reach its top.
    for (int frame = 1; frame <= 4 * kFps; ++frame) {
        shell.step();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const engine::Vec2 now = tiles[i]->position();
            EXPECT_EQ(now.x, rest[i].x);
            highest[i] = std::max(highest[i], now.y);
            // Keeps the first frame on which the tile leaves its rest height; later hops do not
            // overwrite it.
            if (first_hop[i] < 0 && now.y != rest[i].y) {
                first_hop[i] = frame;
            }
        }
    }
    EXPECT_EQ(first_hop, (std::array<int, 3>{3 * kFps, kFps, 2 * kFps}));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The peak can fall between two frames, hence the tolerance around the five-point hop.
        EXPECT_NEAR(highest[i], rest[i].y + 5.0f, 0.2f);
    }
    // Half-way through the makeup tile's third wait: two rounds of hops have left it exactly
    // where it started.
    shell.step(kFps / 2);
    EXPECT_EQ(tiles[1]->position(), rest[1]);
}

struct ActivityCase {
    // Serves twice, as the test name suffix and as the class name the running screen must report.
    const char* name;
    void (*enter)();
};

void PrintTo(const ActivityCase& c, std::ostream* os) {
    *os << c.name;
}

class Activity : public testing::TestWithParam<ActivityCase> {};

// The activity is entered directly and not through the hub, so the test shows that the back key
// builds the hub itself and does not rely on an earlier screen to return to.
TEST_P(Activity, BackKeyReturnsToTheActivitySelection) {
    GameHarness game;
    GetParam().enter();
    game.step_frames(1);
    ASSERT_NE(game.running_screen(), nullptr);
    EXPECT_EQ(game.running_screen()->class_name(), GetParam().name);
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_TRUE(game.log().contains("You pressed back button"));
}

INSTANTIATE_TEST_SUITE_P(
    EachActivity, Activity,
    testing::Values(ActivityCase{"spa_screen_playarea", framework::go_to<spa_screen_playarea>},
                    ActivityCase{"Makeup_screen_playarea",
                                 framework::go_to<Makeup_screen_playarea>},
                    ActivityCase{"Dressup_playarea", framework::go_to<Dressup_playarea>}),
    [](const testing::TestParamInfo<ActivityCase>& info) { return std::string(info.param.name); });

}  // namespace
