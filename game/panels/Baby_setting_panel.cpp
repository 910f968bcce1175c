/*
 * Sets up the main menu's version of the shared settings row: init fixes the leftward fold and
 * builds the buttons, and the base then calls back here after the tag-2 pulse.
 */
#include "game/panels/Baby_setting_panel.h"

#include <array>

#include "engine/log.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Screen.h"

namespace {

constexpr std::array<SettingPanelBase::PulseStep, 3> kBounce{
    {{0.3, 0.5f}, {0.3, 1.2f}, {0.2, 1.0f}}};

// The base keeps only a reference to this style, and its pulses are spans over kBounce, so both
// need static storage.
constexpr SettingPanelBase::Style kStyle{
    .name = "Baby_setting_panel",
    .tag2_image = "Rate-Us.png",
    .design_position = {700, 150},
    .toggle_turns = false,
    .share_taps_twice = true,
    .tag2_pulse = kBounce,
    .sound_pulse = kBounce,
    .share_pulse = SettingPanelBase::kSharePulse,
    .more_pulse = kBounce,
};

}  // namespace

Baby_setting_panel::Baby_setting_panel() : SettingPanelBase(kStyle) {}

std::unique_ptr<Baby_setting_panel> Baby_setting_panel::create() {
    return framework::create_screen<Baby_setting_panel>();
}

bool Baby_setting_panel::init() {
    fan_direction = panel_fold::kFoldLeft;
    build_panel();
    return true;
}

void Baby_setting_panel::tag2_clicked() {
    engine::log("RATE US");
    AdmobHelper::rateUs();
}
