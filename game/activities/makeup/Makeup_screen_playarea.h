// The makeup activity's screen. This class holds the screen's frame: the common pattern, the
// in-play settings panel, the view-scale chain, the touch listener and the back key to the
// activity selection. The princess, the tool bar and the item panels are built separately on
// top of it.
#pragma once

#include <memory>

#include "engine/layer.h"
#include "game/framework/Screen.h"

class Makeup_screen_playarea : public framework::Screen {
  public:
    Makeup_screen_playarea() : framework::Screen(framework::variants::Makeup_screen_playarea) {}

    [[nodiscard]] static std::unique_ptr<Makeup_screen_playarea> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();
};
