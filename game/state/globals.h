// Process-wide state shared by the screens.
//
// Every global starts at its initial value when the process starts and is never saved; a new
// process (reset_process_state in tests and the monkey) returns each to that value.
#pragma once

namespace engine {
class Store;
}

class Setting_Playarea;

namespace globals {

// Vertical scale the host asks every screen to take so that a banner fits below it;
// kNoBannerScale means the host has not answered yet or wants no scaling. Written only by
// AdmobHelper::getScale_View.
extern float scale_view;
inline constexpr float kNoBannerScale = 1.0f;
// Rate-us gate: kNotRated in this process, or kRated (the dress-up tile is unlocked).
extern int get_rateus_item;
inline constexpr int kNotRated = 1;
inline constexpr int kRated = 2;
// Sound switch of both settings panels: on = effects kEffectsVolume and music kMusicVolume,
// off = both kSilent. The game starts with the sound on.
extern bool is_music_on;
inline constexpr float kMusicVolume = 0.5f;
inline constexpr float kEffectsVolume = 1.0f;
inline constexpr float kSilent = 0;
// Item choices in makeup and dress-up; drives their full-screen adverts (see
// framework::FullScreen_ad_rule).
extern int FullScreen_ad;
inline constexpr int kFullScreenAdEvery = 15;
// Which way the in-play settings panel folds out: panel_fold::kFoldRight in the spa and
// makeup, kFoldLeft in the dress-up; kNoFold until one of them is built.
extern int setting_panel_open_mode;
// Index in languages::all() (the tag of its button) of the language last chosen in the language
// popup in this process; 0 until one is chosen.
extern int LanguageID;
// The settings panel the spa screen added to itself; cleared when that panel is destroyed.
extern ::Setting_Playarea* Setting_Playarea;
// Handles to the one persisted store, each assigned from the engine just before use.
extern engine::Store* set_language;
extern engine::Store* chack_lock;
extern engine::Store* temp_lang;
extern engine::Store* temp;
// Class path of the host activity on which every bridge method is looked up.
extern const char* AppActivityClassName;

// The current engine's store (what every handle above is assigned from).
[[nodiscard]] engine::Store* store_handle();

void reset_process_state();

}  // namespace globals
