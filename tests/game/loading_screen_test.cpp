#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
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
