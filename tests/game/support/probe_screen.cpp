/*
 * Builds a small screen in two steps, construction and then init, and notes each touch point
 * before the base class handles it.
 */
#include "probe_screen.h"

std::unique_ptr<ProbeScreen> ProbeScreen::create(const framework::ScreenVariant& variant) {
    auto screen = std::make_unique<ProbeScreen>(variant);
    screen->init();
    return screen;
}

std::unique_ptr<engine::Scene> ProbeScreen::createScene(ProbeScreen** screen,
                                                        const framework::ScreenVariant& variant) {
    auto scene = engine::Scene::create();
    *screen = scene->add_child(create(variant));
    return scene;
}

bool ProbeScreen::init() {
    begin_build();
    register_touch_listener();
    start_view_scale_chain();
    return true;
}

bool ProbeScreen::onTouchBegan(const engine::Touch& touch) {
    // Recorded first, so a touch the base class turns down is still listed.
    began.push_back(screen_point(touch));
    return Screen::onTouchBegan(touch);
}
