// How each screen class uses the common screen pattern: one row per class, read by Screen.
#pragma once

#include <string_view>

namespace framework {

enum class BackKey {
    none,                // no key handling of its own
    exit_dialog,         // the host's exit dialog
    main_menu,           // a new HelloWorld scene
    activity_selection,  // a new level_screen scene
};

struct ScreenVariant {
    std::string_view name;  // the class name (traces and tests)
    bool top_centre_anchor;
    bool touch_listener;
    BackKey back_key;
    bool key_events_at_build;  // false: the screen enables key events later itself
    bool view_scale_chain;
    float first_poll_delay;   // seconds until delay_5_second
    float scale_to_duration;  // seconds of the view-scale scale-to
};

namespace variants {
// clang-format off
//                                          name                      anchor touch  back key                       keys@build chain  poll   scale-to
inline constexpr ScreenVariant Loading_Screen         {"Loading_Screen",         true,  true,  BackKey::exit_dialog,        true,  true,  5.0f, 1.0f};
inline constexpr ScreenVariant HelloWorld             {"HelloWorld",             true,  true,  BackKey::exit_dialog,        false, true,  0.0f, 0.5f};
inline constexpr ScreenVariant LanguageSelection      {"LanguageSelection",      true,  false, BackKey::none,               false, true,  0.0f, 0.0f};
inline constexpr ScreenVariant level_screen           {"level_screen",           true,  true,  BackKey::main_menu,          true,  true,  0.0f, 0.0f};
inline constexpr ScreenVariant Rate_Us_Popup_screen   {"Rate_Us_Popup_screen",   true,  true,  BackKey::main_menu,          true,  true,  0.0f, 0.0f};
inline constexpr ScreenVariant GamesLink_Screen       {"GamesLink_Screen",       true,  true,  BackKey::main_menu,          true,  true,  0.0f, 0.0f};
inline constexpr ScreenVariant Description_screen     {"Description_screen",     false, true,  BackKey::main_menu,          true,  false, 0.0f, 0.0f};
inline constexpr ScreenVariant spa_screen_playarea    {"spa_screen_playarea",    true,  true,  BackKey::activity_selection, true,  true,  0.0f, 0.0f};
inline constexpr ScreenVariant Makeup_screen_playarea {"Makeup_screen_playarea", true,  true,  BackKey::activity_selection, true,  true,  0.0f, 0.0f};
inline constexpr ScreenVariant Dressup_playarea       {"Dressup_playarea",       true,  true,  BackKey::activity_selection, true,  true,  0.0f, 0.0f};
// clang-format on
}  // namespace variants

}  // namespace framework
