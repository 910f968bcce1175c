// The dress-up activity's screen. This class holds the screen's frame: the common pattern, the
// in-play settings panel at the right edge, the view-scale chain, the touch listener and the
// back key to the activity selection. The princess, the category column and the item panels
// are built separately on top of it.
#pragma once

#include <memory>

#include "engine/layer.h"
#include "game/framework/Screen.h"

class Dressup_playarea : public framework::Screen {
  public:
    Dressup_playarea() : framework::Screen(framework::variants::Dressup_playarea) {}

    [[nodiscard]] static std::unique_ptr<Dressup_playarea> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();
};
