// A small screen on the common pattern, with its own variant, that records what reaches it.
#pragma once

#include <memory>
#include <vector>

#include "engine/layer.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

namespace probe {

// clang-format off
//                                                name     anchor touch  back key               keys@build chain  poll  scale-to
inline constexpr framework::ScreenVariant kShrinking{"Probe",  true,  true,  back_key::exit_dialog, true,  true,  0.0f, 0.5f};
inline constexpr framework::ScreenVariant kPlain     {"Plain",  false, true,  back_key::exit_dialog, true,  false, 0.0f, 0.0f};
// clang-format on

}  // namespace probe

class ProbeScreen : public framework::Screen {
  public:
    explicit ProbeScreen(const framework::ScreenVariant& variant = probe::kShrinking)
        : Screen(variant) {}

    [[nodiscard]] static std::unique_ptr<ProbeScreen> create(
        const framework::ScreenVariant& variant = probe::kShrinking);
    // A new scene holding a new probe screen; `screen` is set to it.
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene(
        ProbeScreen** screen, const framework::ScreenVariant& variant = probe::kShrinking);

    bool init();

    using Screen::enable_key_events;
    using Screen::lock_touch;

    std::vector<engine::Vec2> began;  // the touches begun, in the probe's own space

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;
};
