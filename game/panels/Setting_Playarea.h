// The in-play settings panel of the spa, makeup and dress-up screens, at the top left of the
// panel layer: the settings button turns and folds out a row of level, sound, share and
// more-games buttons, to the right in the spa and makeup (kFoldRight) and to the left in the
// dress-up (kFoldLeft), as globals::setting_panel_open_mode says at the tap.
#pragma once

#include <memory>

#include "game/panels/SettingPanelBase.h"

class Setting_Playarea : public SettingPanelBase {
  public:
    Setting_Playarea();
    // Clears globals::Setting_Playarea when it still points here, so nobody presses a gone panel.
    ~Setting_Playarea() override;

    [[nodiscard]] static std::unique_ptr<Setting_Playarea> create();

    bool init();

    // One-shot: back to the activity selection screen.
    void goto_levelScreen(float dt);

  protected:
    [[nodiscard]] int fold_direction() const override;
    void tag2_clicked() override;
};
