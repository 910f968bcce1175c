#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Loading_Screen.h"
#include "game_harness.h"

namespace {

TEST(LoadingScreen, HandsOverToTheMainMenuAtTenSecondsWhateverThePlayerTaps) {
    GameHarness game;
    ASSERT_NE(game.screen<Loading_Screen>(), nullptr);

    // Taps over the boy, the title, the loading sign, the trees and an empty corner.
    const engine::Vec2 taps[] = {{642, 225}, {384, 800}, {384, 480}, {252, 200}, {20, 20}};
    for (const engine::Vec2 point : taps) {
        game.step_seconds(1.5);
        game.tap(point);
    }
    game.step_seconds(9.9 - game.engine().time());
    ASSERT_NE(game.screen<Loading_Screen>(), nullptr);
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_EQ(game.host().count("extiDialog"), 0);

    game.step_seconds(0.15);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
}

TEST(LoadingScreen, BackKeyAsksTheHostForItsExitDialog) {
    GameHarness game;
    game.step_seconds(0.5);
    game.key_back();
    EXPECT_EQ(game.host().count("extiDialog"), 1);
    EXPECT_TRUE(game.log().contains("You pressed back button"));
    EXPECT_NE(game.screen<Loading_Screen>(), nullptr);
}

TEST(LoadingScreen, ShrinksTowardItsTopOverOneSecondFromFiveSeconds) {
    GameHarness game;
    game.host().set_answer("getScaleLevel", 0.9f);
    Loading_Screen* screen = game.screen<Loading_Screen>();
    ASSERT_NE(screen, nullptr);

    game.step_seconds(4.9);
    EXPECT_EQ(game.host().count("getScaleLevel"), 0);
    EXPECT_EQ(screen->scale_y(), 1.0f);

    game.step_seconds(0.6);
    EXPECT_GT(game.host().count("getScaleLevel"), 0);
    EXPECT_LT(screen->scale_y(), 1.0f);
    EXPECT_GT(screen->scale_y(), 0.9f);

    game.step_seconds(0.6);
    EXPECT_EQ(screen->scale_y(), screen->factor_y * 0.9f);
    EXPECT_EQ(screen->anchor_point(), (engine::Vec2{0.5f, 1.0f}));
}

// Where the title, the boy, the girl and the loading sign are at moments of the timeline: the
// title and the girl wait 2 s and arrive at 4 s, the boy arrives at 2 s, the sign waits 3 s and
// is full size at 6 s.
struct Sighting {
    double seconds;  // after launch
    engine::Sprite* Loading_Screen::*node;
    const char* name;
    engine::Vec2 position;
    float tolerance;  // points; about two frames of movement halfway through a move
    float scale;
    float scale_tolerance = 0;
};

TEST(LoadingScreen, TitleBoyGirlAndSignKeepTheirTimeline) {
    const Sighting sightings[] = {
        {1.0, &Loading_Screen::boy, "boy", {721.2875f, 200.553f}, 3, 1},
        {1.95, &Loading_Screen::title, "title", {384, 1500}, 0, 1},
        {1.95, &Loading_Screen::girl, "girl", {-200, 175.553f}, 0, 1},
        {2.05, &Loading_Screen::boy, "boy", {642.575f, 225.553f}, 0.01f, 1},
        {2.95, &Loading_Screen::loading_sign, "sign", {384, 480}, 0, 0},
        {3.0, &Loading_Screen::title, "title", {384, 1150}, 12, 1},
        {3.0, &Loading_Screen::girl, "girl", {-32.293f, 193.053f}, 6, 1},
        {4.05, &Loading_Screen::title, "title", {384, 800}, 0.01f, 1},
        {4.05, &Loading_Screen::girl, "girl", {135.414f, 210.553f}, 0.01f, 1},
        {4.5, &Loading_Screen::loading_sign, "sign", {384, 480}, 0, 0.5f, 0.02f},
        {6.05, &Loading_Screen::loading_sign, "sign", {384, 480}, 0, 1},
    };
    GameHarness game;
    Loading_Screen* screen = game.screen<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    for (const Sighting& sighting : sightings) {
        game.step_seconds(sighting.seconds - game.engine().time());
        SCOPED_TRACE(std::string(sighting.name) + " at " + std::to_string(sighting.seconds));
        const engine::Sprite* node = screen->*sighting.node;
        EXPECT_NEAR(node->position().x, sighting.position.x, sighting.tolerance);
        EXPECT_NEAR(node->position().y, sighting.position.y, sighting.tolerance);
        EXPECT_NEAR(node->scale_x(), sighting.scale, sighting.scale_tolerance);
        EXPECT_NEAR(node->scale_y(), sighting.scale, sighting.scale_tolerance);
    }
}

// The image each frame animation shows at a moment: birds change every 0.2 s through five
// frames, the sign every 0.5 s through four, the boy and the girl every 0.5 s through ten.
struct Frame {
    double seconds;  // after launch
    const char* expected_bird;
    const char* expected_sign;
    const char* expected_boy;
    const char* expected_girl;
};

TEST(LoadingScreen, FrameAnimationsCycleThroughTheirPictures) {
    const Frame frames[] = {
        {0.1, "Bird-1.png", "Loading-1.png", "boy1.png", "girl1.png"},
        {0.3, "Bird-2.png", "Loading-1.png", "boy1.png", "girl1.png"},
        {0.9, "Bird-5.png", "Loading-2.png", "boy2.png", "girl2.png"},
        {1.1, "Bird-1.png", "Loading-3.png", "boy3.png", "girl3.png"},
        {1.9, "Bird-5.png", "Loading-4.png", "boy4.png", "girl4.png"},
        {2.1, "Bird-1.png", "Loading-1.png", "boy5.png", "girl5.png"},
        {4.9, "Bird-5.png", "Loading-2.png", "boy10.png", "girl10.png"},
        {5.1, "Bird-1.png", "Loading-3.png", "boy1.png", "girl1.png"},
    };
    GameHarness game;
    Loading_Screen* screen = game.screen<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    for (const Frame& frame : frames) {
        game.step_seconds(frame.seconds - game.engine().time());
        SCOPED_TRACE(frame.seconds);
        for (const engine::Sprite* bird : screen->birds) {
            EXPECT_EQ(bird->image()->name, frame.expected_bird);
        }
        EXPECT_EQ(screen->loading_sign->image()->name, frame.expected_sign);
        EXPECT_EQ(screen->boy->image()->name, frame.expected_boy);
        EXPECT_EQ(screen->girl->image()->name, frame.expected_girl);
    }
}

// Halfway through its second flight each bird is halfway between its jump point and its
// flight's end, so the second flight starts from the jump point and not from the first start.
struct SecondFlight {
    std::size_t bird;
    double halfway;  // seconds after launch
    engine::Vec2 expected;
};

TEST(LoadingScreen, BirdsFlyEverySecondPassFromTheirJumpPoint) {
    const SecondFlight cases[] = {
        {0, 5.1 + 5.0 / 2, {(-210 + 770) / 2.0f, (650 + 940) / 2.0f}},
        {1, 5.6 + 5.5 / 2, {(-30 + 770) / 2.0f, (650 + 740) / 2.0f}},
        {2, 6.1 + 6.0 / 2, {(-120 + 770) / 2.0f, (650 + 840) / 2.0f}},
    };
    GameHarness game;
    Loading_Screen* screen = game.screen<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    for (const SecondFlight& flight : cases) {
        game.step_seconds(flight.halfway - game.engine().time());
        const engine::Node* bird = screen->birds[flight.bird];
        SCOPED_TRACE(flight.bird);
        // A bird covers under 3 points a frame; allow two frames either way.
        EXPECT_NEAR(bird->position().x, flight.expected.x, 6);
        EXPECT_NEAR(bird->position().y, flight.expected.y, 6);
        EXPECT_TRUE(bird->visible());
    }
}

}  // namespace
