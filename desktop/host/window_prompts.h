// What the desktop host shows in the window: toasts, the parental gate and the exit question.
//
// While a question is open it takes the keyboard and new clicks; touches already held and
// window events still reach the game, so no touch is left hanging. Keys pressed while a
// question is open are kept from the game until they are released, so the Escape that
// answers "no" does not reach the game as a back key on its way up.
//
// The exit question is answered by its buttons alone (mouse or touch): the back key (Escape,
// Backspace, the Android back button) closes it as "no", and every other key does nothing, so
// that a child hitting keys cannot quit. The gate takes typed digits, Enter to answer,
// Backspace to erase and Escape to close.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "desktop/host/overlay.h"
#include "engine/sdl/canvas.h"
#include "shell/host/desktop_host.h"
#include "shell/host/parental_gate.h"
#include "shell/host/toasts.h"

namespace desktop {

class WindowPrompts : public HostPresenter {
  public:
    // `clock` gives game time for the toasts; `random` draws the gate's questions.
    WindowPrompts(engine::RandomSource& random, std::function<double()> clock);

    void toast(std::string text) override;
    void ask_parental_gate(std::string action_label, std::function<void()> on_pass,
                           const HostWords& words) override;
    void ask_exit(const HostWords& words) override;

    [[nodiscard]] bool question_open() const { return gate_.is_open() || exit_open_; }
    [[nodiscard]] bool quit_requested() const { return quit_; }
    [[nodiscard]] const ParentalGate& gate() const { return gate_; }

    // True when the event was for a question and must not reach the game. `window` is the
    // window's size in event units, `output` the renderer's in pixels.
    bool handle(const SDL_Event& event, OutputSize window, OutputSize output);

    // What draw() would show now, as text: the window must be drawn again when it changes.
    [[nodiscard]] std::string look(float banner_scale) const;
    // Toasts, the banner strip (when `banner_scale` < 1) and an open question.
    void draw(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer, OutputSize output,
              float banner_scale);

  private:
    void key_down(const SDL_Keysym& key);
    void click(int x, int y);
    void answer_gate();
    void answer_exit(bool yes);
    void close_gate();

    ParentalGate gate_;
    const HostWords* words_ = nullptr;  // of the open question
    std::function<double()> clock_;
    Toasts toasts_;
    bool exit_open_ = false;
    bool quit_ = false;
    std::set<SDL_Scancode> held_keys_;
    std::vector<SDL_Rect> buttons_;  // of the open question, in output pixels
};

}  // namespace desktop
