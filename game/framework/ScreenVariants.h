// The screen pattern's row of each screen class, and where each screen's back key leads.
#pragma once

#include "game/bridge/AdmobHelper.h"
#include "game/framework/ScreenVariant.h"

namespace back_key {
// The default onKeyReleased tests for this null before it logs, so a back press leaves no trace
// line either.
inline constexpr framework::BackKey none = nullptr;
inline constexpr framework::BackKey exit_dialog = &AdmobHelper::exitDialog;
// Goes through go_to, so a press while a scene change is pending does nothing.
void main_menu();           // a new HelloWorld scene (Place::main_menu)
void activity_selection();  // a new level_screen scene (Place::activity_selection)
}  // namespace back_key

namespace variants {
// clang-format off
//                                                      name                      anchor touch  back key                       keys@build chain  poll   scale-to
inline constexpr framework::ScreenVariant Loading_Screen         {"Loading_Screen",         true,  true,  back_key::exit_dialog,        true,  true,  5.0f, 1.0f};
// Key events are off at build, so the back action works only once the screen calls
// enable_key_events itself. The poll delay of 0 puts no wait before the polling, and the shrink
// takes half a second.
inline constexpr framework::ScreenVariant HelloWorld             {"HelloWorld",             true,  true,  back_key::exit_dialog,        false, true,  0.0f, 0.5f};
// The shrink has a duration of 0, so it is a jump and not a visible movement; the same holds for
// the later rows that have the chain.
inline constexpr framework::ScreenVariant LanguageSelection      {"LanguageSelection",      true,  false, back_key::none,               false, true,  0.0f, 0.0f};
inline constexpr framework::ScreenVariant level_screen           {"level_screen",           true,  true,  back_key::main_menu,          true,  true,  0.0f, 0.0f};
inline constexpr framework::ScreenVariant Rate_Us_Popup_screen   {"Rate_Us_Popup_screen",   true,  true,  back_key::main_menu,          true,  true,  0.0f, 0.0f};
inline constexpr framework::ScreenVariant GamesLink_Screen       {"GamesLink_Screen",       true,  true,  back_key::main_menu,          true,  true,  0.0f, 0.0f};
// With no chain, start_view_scale_chain does nothing, the two times at the end of the row go
// unread and the screen keeps its full height. It also keeps the layer's own anchor.
inline constexpr framework::ScreenVariant Description_screen     {"Description_screen",     false, true,  back_key::main_menu,          true,  false, 0.0f, 0.0f};
// From here down, back leads to the activity selection and not to the main menu.
inline constexpr framework::ScreenVariant spa_screen_playarea    {"spa_screen_playarea",    true,  true,  back_key::activity_selection, true,  true,  0.0f, 0.0f};
inline constexpr framework::ScreenVariant Makeup_screen_playarea {"Makeup_screen_playarea", true,  true,  back_key::activity_selection, true,  true,  0.0f, 0.0f};
inline constexpr framework::ScreenVariant Dressup_playarea       {"Dressup_playarea",       true,  true,  back_key::activity_selection, true,  true,  0.0f, 0.0f};
inline constexpr framework::ScreenVariant Album_Screen           {"Album_Screen",           true,  true,  back_key::activity_selection, true,  true,  0.0f, 0.0f};
// clang-format on
}  // namespace variants
