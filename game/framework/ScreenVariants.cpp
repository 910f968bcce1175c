/*
 * Back-key actions that change scene through the Places table, so no screen class is included
 * here.
 */
#include "game/framework/ScreenVariants.h"

#include "game/framework/Places.h"

namespace back_key {

void main_menu() {
    framework::go_to(framework::Place::main_menu);
}

void activity_selection() {
    framework::go_to(framework::Place::activity_selection);
}

}  // namespace back_key
