// The spa entered through the game harness with a player that takes its steps by touches.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless/headless.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game_harness.h"
#include "spa_play.h"

namespace spa_test {

inline constexpr int kFps = 60;
using Spa = spa_screen_playarea;

class SpaSteps : public testing::Test {
  protected:
    void SetUp() override {
        spa = game.enter<Spa>();
        ASSERT_NE(spa, nullptr);
        player = std::make_unique<SpaPlayer>(game, *spa);
    }

    // Plays by touches until `step` is current, then clears what was heard.
    void reach(int step) {
        player->play_until(step);
        ASSERT_EQ(spa->tool_needto_use, step);
        player->wait_for_input();
        game.sound().clear();
        game.log().clear();
    }

    [[nodiscard]] int heard(const std::string& sound) {
        int count = 0;
        for (const std::string& effect : game.sound().effects()) {
            count += effect == sound ? 1 : 0;
        }
        return count;
    }

    // A loop played after the last stop of the effects is still playing.
    [[nodiscard]] bool loop_playing() {
        using Kind = engine::headless::RecordingSoundPlayer::Kind;
        bool playing = false;
        for (const auto& call : game.sound().calls()) {
            if (call.kind == Kind::stop_effects) {
                playing = false;
            } else if (call.kind == Kind::effect && call.loop) {
                playing = true;
            }
        }
        return playing;
    }

    [[nodiscard]] int cheers() const {
        int count = 0;
        for (const auto* effect : children_of<engine::ParticleEffect>(*spa)) {
            count += effect->file() == "attrection_star.plist" ? 1 : 0;
        }
        return count;
    }

    [[nodiscard]] bool input_enabled() const { return player->input_enabled(); }

    [[nodiscard]] static bool at_scale(const engine::Node* node, float scale) {
        return node->scale_x() == scale && node->scale_y() == scale;
    }

    GameHarness game;
    Spa* spa = nullptr;
    std::unique_ptr<SpaPlayer> player;
};

}  // namespace spa_test
