// The tool strip: its seventeen slots and the cucumber plate, the next and back arrows, and the
// pick-up of the current step's tool.
#include "engine/action.h"
#include "engine/engine.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_rule.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"

namespace {

constexpr int kLastPage = 5;
constexpr float kNextArrowLock = 0.8f;
constexpr float kBackArrowLock = 1.0f;

// The strip's layer: a box 5 design points wide and a 300th of the window high (touches test
// its slots, not the layer), 10 window points up from the origin.
constexpr float kStripWidth = 5;
constexpr float kStripHeightShare = 300;
constexpr engine::Vec2 kStripOrigin{0, 10};
constexpr int kStripZ = 100;
constexpr engine::Vec2 kCucumberPlate{1686, 200.42f};

// Where the arrows go as the pages turn (design points): the back arrow shows once the strip
// has left page 0, the next arrow leaves on the last page.
constexpr engine::Vec2 kBackArrowShown{30, 380.33f};
constexpr engine::Vec2 kBackArrowGone{-30, 360.33f};
constexpr engine::Vec2 kNextArrowShown{735.42f, 380.33f};
constexpr engine::Vec2 kNextArrowGone{1500, 360.33f};

void play(const char* sound) {
    engine::Engine::get().sound().play_effect(sound);
}

}  // namespace

void spa_screen_playarea::TOOL_PANEL(float) {
    tool_strip =
        add_child(engine::ColorLayer::create(
                      {0, 0, 0, 0}, {kStripWidth * factor_x, win_size.height / kStripHeightShare}),
                  kStripZ);
    tool_strip->set_position(kStripOrigin);
    for (const spa::ToolStep& step : spa::tool_steps()) {
        if (step.lays_plate) {
            // The cucumber slots lie on the plate.
            cucumber_plate = tool_strip->add_child(engine::Sprite::create("Plate.png"));
            cucumber_plate->set_position(at(kCucumberPlate));
            cucumber_plate->set_scale(factor_x, factor_y);
        }
        engine::Sprite* slot = tool_strip->add_child(engine::Sprite::create(step.slot_image));
        this->*step.slot = slot;
        put_slot_back(step);
        slot->set_scale(step.slot_scale * factor_x, step.slot_scale * factor_y);
    }
}

void spa_screen_playarea::put_slot_back(const spa::ToolStep& step) {
    const spa::SlotPlace& place = step.slot_place;
    (this->*step.slot)->set_position(place.scaled_x * factor_x + place.fixed_x, place.y * factor_y);
}

void spa_screen_playarea::pulse(engine::Sprite* slot) {
    slot->run_action(framework::pulse(framework::kHintPulse));
}

bool spa_screen_playarea::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = screen_point(touch);
    if (tool_next_button->bounding_box().contains_point(point)) {
        next_arrow_pressed();
    }
    if (tool_back_button->bounding_box().contains_point(point)) {
        back_arrow_pressed();
    }
    const engine::Vec2 strip_point = tool_strip->convert_to_node_space(world_point(touch));
    if (tool_needto_use >= 1 && tool_needto_use <= kSteps) {
        const spa::ToolStep& step = spa::tool_step(tool_needto_use);
        if ((this->*step.slot)->bounding_box().contains_point(strip_point)) {
            pick_up(step);
        }
    }
    return true;
}

void spa_screen_playarea::pick_up(const spa::ToolStep& step) {
    engine::Sprite* slot = this->*step.slot;
    engine::Sprite* held = this->*step.held;
    if (step.pick_up_resets) {
        slot->stop_all_actions();
    }
    tool_using = step.step;
    if (step.pick_up_resets) {
        loop_sound_state = spa::kLoopReady;
    }
    play("click.mp3");
    // The slot's strip position taken as a screen position: off-screen for pages 1 to 5 until
    // the first move brings the tool under the finger.
    held->set_position(slot->position());
    slot->set_position(framework::kOutOfSight);
    const engine::Vec2 at_held = held->position();
    if (step.pick_up_effect) {
        (this->*step.effect)->set_position(at_held + *step.pick_up_effect);
    }
    if (step.pick_up_marker) {
        (this->*step.marker)->set_position(at_held + *step.pick_up_marker);
    }
    if (const spa::ToolRule::Act rule_pick_up = rule_of(step.rule).pick_up) {
        (this->*rule_pick_up)(step);
    }
}

void spa_screen_playarea::next_arrow_pressed() {
    play("click.mp3");
    panel_page += 1;
    tool_back_button->set_position(at(kBackArrowShown));
    slide_strip();
    lock_for(kNextArrowLock);
    if (panel_page == kLastPage) {
        tool_next_button->set_position(at(kNextArrowGone));
        tool_back_button->set_position(at(kBackArrowShown));
    }
    if (tool_needto_use < 1 || tool_needto_use > kSteps) {
        return;
    }
    // The current step's cue, when the strip turns to its page.
    const spa::ArrowCue& cue = spa::tool_step(tool_needto_use).arrow_cue;
    if (cue.page == 0 || cue.page != panel_page) {
        return;
    }
    for (const spa::SpriteField slot : cue.pulses) {
        if (slot) {
            pulse(this->*slot);
        }
    }
    if (cue.advert) {
        AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
    }
}

void spa_screen_playarea::back_arrow_pressed() {
    play("click.mp3");
    panel_page -= 1;
    tool_next_button->set_position(at(kNextArrowShown));
    tool_strip->run_action(
        engine::ease_back_in_out(engine::move_by(spa::kStripSlide, {spa::kStripPage, 0})));
    lock_for(kBackArrowLock);
    if (panel_page == 0) {
        tool_back_button->set_position(at(kBackArrowGone));
        tool_next_button->set_position(at(kNextArrowShown));
    }
}
