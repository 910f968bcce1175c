// The tool strip: its seventeen slots and the cucumber plate, the next and back arrows, and the
// pick-up of the current step's tool.
#include "engine/action.h"
#include "engine/engine.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"

namespace {

constexpr float kPage = engine::kDesignSize.width;
constexpr int kLastPage = 5;
constexpr double kSlideTime = 1.0;
constexpr float kNextArrowLock = 0.8f;
constexpr float kBackArrowLock = 1.0f;

void play(const char* sound) {
    engine::Engine::get().sound().play_effect(sound);
}

}  // namespace

void spa_screen_playarea::TOOL_PANEL(float) {
    tool_strip = add_child(
        engine::ColorLayer::create({0, 0, 0, 0}, {5 * factor_x, win_size.height / 300}), 100);
    tool_strip->set_position(0, 10);
    for (const spa::ToolStep& step : spa::tool_steps()) {
        if (step.step == 7) {
            // The cucumber slots lie on the plate.
            cucumber_plate = tool_strip->add_child(engine::Sprite::create("Plate.png"));
            cucumber_plate->set_position(at({1686, 200.42f}));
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
    slot->run_action(framework::pulse(0.9f, 1.0f, 0.5));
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
    if (step.step >= 2) {
        slot->stop_all_actions();
    }
    tool_using = step.step;
    if (step.step >= 2) {
        loop_sound_state = 1;
    }
    play("click.mp3");
    // The slot's strip position taken as a screen position: off-screen for pages 1 to 5 until
    // the first move brings the tool under the finger.
    held->set_position(slot->position());
    slot->set_position(framework::kOutOfSight);
    const engine::Vec2 at_held = held->position();
    if (step.step == 1) {
        cream_point->set_position(at_held);
    }
    if (step.rule == spa::Rule::shower) {
        (this->*step.effect)->set_position(at_held.x - 60, at_held.y + 60);
        (this->*step.marker)->set_position(at_held.x - 65, at_held.y + 70);
    }
    // The lotion's end counts from its first pick-up: picked up again, it must not move on.
    if (step.rule == spa::Rule::lotion && !is_scheduled(&spa_screen_playarea::finel_change_var)) {
        schedule_once(&spa_screen_playarea::finel_change_var, 5.0f);
    }
}

void spa_screen_playarea::next_arrow_pressed() {
    play("click.mp3");
    panel_page += 1;
    tool_back_button->set_position(at({30, 380.33f}));
    slide_strip();
    lock_for(kNextArrowLock);
    if (panel_page == kLastPage) {
        tool_next_button->set_position(at({1500, 360.33f}));
        tool_back_button->set_position(at({30, 380.33f}));
    }
    if (panel_page == 1 && tool_needto_use == 3) {
        pulse(cream2_slot);
    }
    if (panel_page == 2 && tool_needto_use == 6) {
        pulse(left_cucumber_slot);
        pulse(right_cucumber_slot);
        AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
    }
    if (panel_page == 3 && tool_needto_use == 9) {
        pulse(pimple_remover_slot);
    }
    if (panel_page == 4 && tool_needto_use == 12) {
        pulse(dark_remover_slot);
        AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
    }
}

void spa_screen_playarea::back_arrow_pressed() {
    play("click.mp3");
    panel_page -= 1;
    tool_next_button->set_position(at({735.42f, 380.33f}));
    tool_strip->run_action(engine::ease_back_in_out(engine::move_by(kSlideTime, {kPage, 0})));
    lock_for(kBackArrowLock);
    if (panel_page == 0) {
        tool_back_button->set_position(at({-30, 360.33f}));
        tool_next_button->set_position(at({735.42f, 380.33f}));
    }
}
