#include "game/activities/spa/spa_screen_playarea.h"

#include "game/app/globals.h"
#include "game/screens/Setting_Playarea.h"

std::unique_ptr<spa_screen_playarea> spa_screen_playarea::create() {
    return framework::create_screen<spa_screen_playarea>();
}

std::unique_ptr<engine::Scene> spa_screen_playarea::createScene() {
    return framework::create_scene<spa_screen_playarea>();
}

bool spa_screen_playarea::init() {
    begin_build();

    globals::setting_panel_open_mode = 3;
    globals::Setting_Playarea = add_child(Setting_Playarea::create(), 5);

    start_view_scale_chain();
    register_touch_listener();
    return true;
}
