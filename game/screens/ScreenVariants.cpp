/*
 * Defines the back-key targets that start a scene, here because go_to needs the full screen
 * classes.
 */
#include "game/screens/ScreenVariants.h"

#include "game/framework/Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/level_screen.h"

namespace back_key {

void main_menu() {
    framework::go_to<HelloWorld>();
}

void activity_selection() {
    framework::go_to<level_screen>();
}

}  // namespace back_key
