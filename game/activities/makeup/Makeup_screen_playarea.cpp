#include "game/activities/makeup/Makeup_screen_playarea.h"

#include "game/app/globals.h"
#include "game/screens/Setting_Playarea.h"

std::unique_ptr<Makeup_screen_playarea> Makeup_screen_playarea::create() {
    return framework::create_screen<Makeup_screen_playarea>();
}

std::unique_ptr<engine::Scene> Makeup_screen_playarea::createScene() {
    return framework::create_scene<Makeup_screen_playarea>();
}

bool Makeup_screen_playarea::init() {
    begin_build();

    globals::setting_panel_open_mode = 3;
    add_child(Setting_Playarea::create(), 5);

    start_view_scale_chain();
    register_touch_listener();
    return true;
}
