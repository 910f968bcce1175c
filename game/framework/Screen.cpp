/*
 * Gives a screen its coordinate mapping, its input handling and its shrink for the banner.
 * begin_build has to come first: until it runs the factors are 0, so at() would map every point to
 * the origin and sprites would get scale 0. Touches and keys arrive through listeners that call
 * virtual handlers, while the shrink is a chain of timers in which each step schedules the next.
 * The dispatcher switched by lock_touch is the engine's, not the screen's, so a lock also holds
 * for other screens on show.
 */
#include "game/framework/Screen.h"

#include "engine/action.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/state/globals.h"

namespace framework {

namespace {

constexpr float kVideoAdvertLock = 0.8f;

void set_dispatcher_enabled(bool enabled) {
    engine::Engine::get().dispatcher().set_enabled(enabled);
}

}  // namespace

void Screen::begin_build() {
    // A lock whose timer died with the previous scene would otherwise keep input off for good.
    set_dispatcher_enabled(true);
    win_size = engine::Engine::get().win_size();
    // In a 1536 × 2048 window both factors are 2, so the design point (715, 100) lands at (1430,
    // 200).
    factor_x = win_size.width / engine::kDesignSize.width;
    factor_y = win_size.height / engine::kDesignSize.height;
    if (variant_.top_centre_anchor) {
        set_anchor_point(kTopCentre);
    }
    if (variant_.key_events_at_build) {
        enable_key_events();
    }
}

void Screen::start_view_scale_chain() {
    if (variant_.view_scale_chain) {
        schedule_once(&Screen::delay_5_second, variant_.first_poll_delay);
    }
}

void Screen::register_touch_listener() {
    engine::TouchListener listener;
    // The handlers are virtual, so a subclass changes what a touch does by overriding them, with
    // no listener of its own.
    listener.on_began = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener.on_moved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    listener.on_ended = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    listener.swallow = false;
    add_touch_listener(std::move(listener));
}

void Screen::enable_key_events() {
    // A second listener would run onKeyReleased twice for one key press.
    if (keys_enabled_) {
        return;
    }
    keys_enabled_ = true;
    add_key_listener({[this](int key_code) { onKeyReleased(key_code); }});
}

engine::Sprite* Screen::add_sprite_at(std::string_view image, engine::Vec2 design, int z) {
    engine::Sprite* sprite = add_child(engine::Sprite::create(image), z);
    sprite->set_position(at(design));
    sprite->set_scale(factor_x, factor_y);
    return sprite;
}

MenuButton Screen::add_menu_button(std::string_view image,
                                   std::function<void(engine::Node* sender)> clicked,
                                   const PulseShape& pulse, engine::Vec2 design, int z) {
    auto item = engine::ImageButton::create(image, image, std::move(clicked));
    MenuButton button;
    // Taken before the item is moved into the menu below, which leaves the local pointer empty.
    button.item = item.get();
    button.item->set_scale(mean_factor());
    button.item->set_tag(kMenuButtonTag);
    // Qualified because the parameter `pulse` hides the function of that name.
    button.item->run_action(framework::pulse(pulse));
    button.menu = add_child(engine::Menu::create(std::move(item)), z);
    button.menu->set_position(at(design));
    return button;
}

MenuButton Screen::add_video_advert(engine::Vec2 design, int z) {
    return add_menu_button(
        "video_ads_button.png", [this](engine::Node*) { VideoADS_clicked(); }, kButtonPulse, design,
        z);
}

void Screen::lock_touch(float seconds) {
    set_dispatcher_enabled(false);
    schedule_once(&Screen::set_touch_enable, seconds);
}

void Screen::set_touch_enable(float) {
    set_dispatcher_enabled(true);
}

engine::Vec2 Screen::world_point(const engine::Touch& touch) {
    return engine::Engine::get().view_to_world(touch.location_in_view());
}

engine::Vec2 Screen::screen_point(const engine::Touch& touch) const {
    return convert_to_node_space(world_point(touch));
}

bool Screen::onTouchBegan(const engine::Touch&) {
    return true;
}

void Screen::onTouchMoved(const engine::Touch&) {}

void Screen::onTouchEnded(const engine::Touch& touch) {
    const engine::Vec2 location = world_point(touch);
    engine::log("x= %f  y = %f", location.x, location.y);
}

void Screen::onKeyReleased(int key_code) {
    if (key_code != engine::kKeyBack || variant_.back_key == nullptr) {
        return;
    }
    engine::log("You pressed back button");
    variant_.back_key();
}

void Screen::delay_5_second(float) {
    // From here getscale_method runs repeatedly, until it unschedules itself.
    schedule(&Screen::getscale_method);
}

void Screen::getscale_method(float) {
    // kNoBannerScale marks a scale that has not arrived yet; each tick asks the host again and
    // leaves the timer running, so the shrink waits as long as it must.
    if (globals::scale_view == globals::kNoBannerScale) {
        AdmobHelper::getScale_View();
        engine::log("continues call= %f", globals::scale_view);
        return;
    }
    unschedule(&Screen::getscale_method);
    engine::log("not zero call= %f", globals::scale_view);
    schedule(&Screen::view_scale);
}

bool Screen::inside_another_screen() const {
    // Starts at the parent, since this node is a Screen itself and would otherwise always match.
    for (const engine::Node* node = parent(); node != nullptr; node = node->parent()) {
        if (dynamic_cast<const Screen*>(node) != nullptr) {
            return true;
        }
    }
    return false;
}

void Screen::view_scale(float) {
    // A popup is shrunk with the screen it sits on: shrunk again, its backdrop would end above
    // that screen's bottom edge and leave the strip below it live.
    if (!inside_another_screen()) {
        // Another action may still be scaling the screen; shrink it only from its resting scale.
        if (scale_y() != 1.0f) {
            // Leaves the timer scheduled, so the test is repeated on the next tick until the other
            // action has brought the scale back to 1.
            return;
        }
        // The target is absolute: with factor_y 1 and scale_view 0.9 the height ends at 0.9, and
        // the width at factor_x.
        run_action(engine::sequence(engine::scale_to(variant_.scale_to_duration, factor_x,
                                                     factor_y * globals::scale_view)));
    }
    // Reached by a popup too, which ends its chain without scaling. If the timer stayed, a later
    // return to scale 1 would start the shrink again.
    unschedule(&Screen::view_scale);
    engine::log("karvel_VIEW_SCALE= %f", globals::scale_view);
}

void Screen::VideoADS_clicked() {
    engine::Engine::get().sound().play_effect("click.mp3");
    AdmobHelper::showVideo();
    lock_touch(kVideoAdvertLock);
}

}  // namespace framework
