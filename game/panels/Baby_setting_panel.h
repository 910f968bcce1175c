// The main menu's settings panel, at the bottom right: the settings button folds out to the
// left a row of rate, sound, share and more-games buttons. Its rate button only asks the host
// for the store page; it does not unlock the dress-up tile.
#pragma once

#include <memory>

#include "game/panels/SettingPanelBase.h"
#include "game/state/panel_fold.h"

class Baby_setting_panel : public SettingPanelBase {
  public:
    Baby_setting_panel();

    [[nodiscard]] static std::unique_ptr<Baby_setting_panel> create();

    bool init();

    int fan_direction = panel_fold::kNoFold;

  protected:
    [[nodiscard]] int fold_direction() const override { return fan_direction; }
    void tag2_clicked() override;
};
