// Plays the spa by touches only, as a child would: presses where the current step's slot is
// drawn, sweeps the tool over what it works on, lifts, and taps a free spot once more where a
// touch lock swallowed the lift (the step then advances at that tap's end).
#pragma once

#include <array>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game_harness.h"

class SpaPlayer {
  public:
    // A spot that no slot, button or face part covers.
    static constexpr engine::Vec2 kFreeSpot{384, 330};
    // Where a held tool touches nothing it works on.
    static constexpr engine::Vec2 kAside{650, 380};

    SpaPlayer(GameHarness& game, spa_screen_playarea& spa) : game_(game), spa_(spa) {}

    // Plays the current step until the next one is current.
    void play_step();
    // Plays steps until `step` is current.
    void play_until(int step);

    // The slot of step 1..17.
    [[nodiscard]] engine::Sprite* slot(int step) const;

    // Waits for the strip to rest, then puts the finger down on the slot.
    void press(const engine::Node* slot);
    void move(engine::Vec2 finger);
    // One move with the finger placed so that the point `offset` from it lands on the target.
    void move_over(const engine::Node* target, engine::Vec2 offset);
    // Moves every frame near `where` until input is locked or `seconds` have passed.
    void keep_moving(engine::Vec2 where, double seconds);
    void lift();
    // Steps frames until the event dispatcher is on again.
    void wait_for_input();
    void tap_free_spot();
    [[nodiscard]] bool input_enabled() const;

  private:
    void play_cream(int step);
    void play_shower(int step, engine::Vec2 offset);
    void play_towel(int step);
    void play_cucumber(int step);
    void play_remover(int step, const std::array<engine::Sprite*, 6>& targets, engine::Vec2 offset);
    void play_tweezers();
    void play_dark_remover();
    void play_lotion();
    void play_steamer();
    // After a move completed the step under a lock: lift, wait, tap once more.
    void finish_locked_step();

    GameHarness& game_;
    spa_screen_playarea& spa_;
    engine::Vec2 finger_;
    int jiggle_ = 0;
};
