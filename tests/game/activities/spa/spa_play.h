// Plays the spa by touches only, as a child would: presses where the current step's slot is
// drawn, sweeps the tool over what it works on, lifts, and taps a free spot once more where a
// touch lock swallowed the lift (the step then advances at that tap's end).
#pragma once

#include <array>
#include <vector>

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

// Plays the spa the way a small child does: short rubs of a few moves, holding still on a
// target, lifting before a step is done, and pressing the tool again at once, whether or not
// input is back yet. It never taps a free spot to move a step on.
class ChildSpaPlayer {
  public:
    ChildSpaPlayer(GameHarness& game, spa_screen_playarea& spa)
        : game_(game), spa_(spa), sweeper_(game, spa) {}

    // Plays the current step until the next one is current (gives up after a minute of play).
    void play_step();

  private:
    // Presses the slot where it is drawn, again at once while the tool does not come up.
    [[nodiscard]] bool take(int step);
    // One short rub: a few moves over the next targets, holding still on the last, then a lift.
    void rub(int step);
    [[nodiscard]] std::vector<const engine::Node*> targets(int step) const;
    [[nodiscard]] static engine::Vec2 working_offset(int step);
    void hold(double seconds);
    void lift();

    GameHarness& game_;
    spa_screen_playarea& spa_;
    SpaPlayer sweeper_;  // for the slots' places
    engine::Vec2 finger_;
    std::size_t next_target_ = 0;
    int rubs_ = 0;
};
