// Checks of where a node stands and of taps a finger can make, shared by the suites that play
// the makeup and dress-up panels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/node.h"
#include "game_harness.h"

// The name of the image a node shows, or "" for none.
[[nodiscard]] inline std::string image_of(const engine::Node* node) {
    return node != nullptr && node->image() != nullptr ? node->image()->name : std::string();
}

// The node stands at `expected`, in its parent's design points.
inline void expect_at(const engine::Node* node, engine::Vec2 expected) {
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->position().x, expected.x, 1e-3) << image_of(node);
    EXPECT_NEAR(node->position().y, expected.y, 1e-3) << image_of(node);
}

// A tap on the drawn centre of a node, which must be on the screen, where a finger can reach.
inline void tap_drawn(GameHarness& game, const engine::Node* node) {
    ASSERT_TRUE(drawn_on_screen(node)) << image_of(node) << " is drawn off the screen";
    game.tap(centre(node));
}
