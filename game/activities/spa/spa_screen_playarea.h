// The spa activity's screen. This class holds the screen's frame: the common pattern, the
// in-play settings panel kept in globals::Setting_Playarea, the view-scale chain, the touch
// listener and the back key to the activity selection. The face, the tools and the tool steps
// are built separately on top of it.
#pragma once

#include <memory>

#include "engine/layer.h"
#include "game/framework/Screen.h"

class spa_screen_playarea : public framework::Screen {
  public:
    spa_screen_playarea() : framework::Screen(framework::variants::spa_screen_playarea) {}

    [[nodiscard]] static std::unique_ptr<spa_screen_playarea> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();
};
