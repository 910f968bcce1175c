/*
 * Defines the process-wide variables with their initial values, a shortcut to the engine's store,
 * and a reset that puts the same values back.
 */
#include "game/state/globals.h"

#include "engine/engine.h"
#include "game/state/panel_fold.h"

namespace globals {

namespace {
constexpr const char* kHostActivity = "org/quillora/game/AppActivity";
}  // namespace

float scale_view = kNoBannerScale;
int get_rateus_item = kNotRated;
bool is_music_on = true;
int FullScreen_ad = 0;
int setting_panel_open_mode = panel_fold::kNoFold;
int LanguageID = 0;
::Setting_Playarea* Setting_Playarea = nullptr;
engine::Store* set_language = nullptr;
engine::Store* chack_lock = nullptr;
engine::Store* temp_lang = nullptr;
engine::Store* temp = nullptr;
const char* AppActivityClassName = kHostActivity;

engine::Store* store_handle() {
    return &engine::Engine::get().store();
}

// Repeats the initialisers above line by line, so a variable added there needs its line here too,
// or its value carries over into the next simulated process. Pointers are only set to null;
// nothing they point at is deleted.
void reset_process_state() {
    scale_view = kNoBannerScale;
    get_rateus_item = kNotRated;
    is_music_on = true;
    FullScreen_ad = 0;
    setting_panel_open_mode = panel_fold::kNoFold;
    LanguageID = 0;
    Setting_Playarea = nullptr;
    set_language = nullptr;
    chack_lock = nullptr;
    temp_lang = nullptr;
    temp = nullptr;
    AppActivityClassName = kHostActivity;
}

}  // namespace globals
