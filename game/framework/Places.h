// The scenes that code below the screens goes to: the main menu and the activity selection
// (back keys, the in-play settings panel) and the three activities (the activity selection's
// tiles, which are screens, and activities are not theirs to include). Their classes sit above
// framework/, so app/ fills this table when the game starts, and go_to(place) builds the
// place's scene through it.
#pragma once

#include <memory>

#include "engine/layer.h"

namespace framework {

enum class Place { main_menu, activity_selection, spa, makeup, dressup };

// A screen class's createScene.
using SceneMaker = std::unique_ptr<engine::Scene> (*)();

void set_scene_maker(Place place, SceneMaker make);

// go_to<T> for the place's class: the first change of a frame wins, and while one is pending the
// place's screen is not built at all. A place nobody filled is a warning and no change.
void go_to(Place place);

}  // namespace framework
