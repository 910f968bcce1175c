#include "game/activities/dressup/Dressup_playarea.h"

#include "engine/log.h"
#include "game/app/globals.h"
#include "game/screens/Setting_Playarea.h"

std::unique_ptr<Dressup_playarea> Dressup_playarea::create() {
    return framework::create_screen<Dressup_playarea>();
}

std::unique_ptr<engine::Scene> Dressup_playarea::createScene() {
    return framework::create_scene<Dressup_playarea>();
}

bool Dressup_playarea::init() {
    begin_build();
    engine::log("Main Dressup");

    engine::log("Main Setting_Playarea");
    globals::setting_panel_open_mode = 4;
    auto panel = Setting_Playarea::create();
    panel->set_position(650 * factor_x, 0);
    add_child(std::move(panel), 550);

    start_view_scale_chain();
    register_touch_listener();
    return true;
}
