/*
 * Sets up the in-play version of the shared settings row, which turns its settings button and
 * takes its direction from a global at each fold. The tag-2 button leaves for the activity
 * selection through a delayed one-shot.
 */
#include "game/panels/Setting_Playarea.h"

#include <array>

#include "game/framework/Places.h"
#include "game/framework/Screen.h"
#include "game/state/globals.h"

namespace {

constexpr std::array<SettingPanelBase::PulseStep, 2> kLevelPulse{{{0.2, 0.9f}, {0.2, 1.0f}}};
// The last step repeats the second's scale, so the button just holds its full size for 0.2 s.
constexpr std::array<SettingPanelBase::PulseStep, 3> kMorePulse{
    {{0.3, 0.5f}, {0.3, 1.0f}, {0.2, 1.0f}}};
constexpr float kLevelDelay = 0.5f;

constexpr SettingPanelBase::Style kStyle{
    .name = "Setting_Playarea",
    .tag2_image = "Menu-Button.png",
    .design_position = {60, 960},
    .toggle_turns = true,
    .share_taps_twice = false,
    .tag2_pulse = kLevelPulse,
    .sound_pulse = {},
    .share_pulse = SettingPanelBase::kSharePulse,
    .more_pulse = kMorePulse,
};

}  // namespace

Setting_Playarea::Setting_Playarea() : SettingPanelBase(kStyle) {}

Setting_Playarea::~Setting_Playarea() {
    // If the global already points to another panel, that entry must survive this one's
    // destruction.
    if (globals::Setting_Playarea == this) {
        globals::Setting_Playarea = nullptr;
    }
}

std::unique_ptr<Setting_Playarea> Setting_Playarea::create() {
    return framework::create_screen<Setting_Playarea>();
}

bool Setting_Playarea::init() {
    build_panel();
    return true;
}

void Setting_Playarea::goto_levelScreen(float) {
    framework::go_to(framework::Place::activity_selection);
}

int Setting_Playarea::fold_direction() const {
    return globals::setting_panel_open_mode;
}

void Setting_Playarea::tag2_clicked() {
    // The level pulse lasts 0.2 + 0.2 = 0.4 s, so the 0.5 s delay lets it finish before the screen
    // changes.
    schedule_once(&Setting_Playarea::goto_levelScreen, kLevelDelay);
}
