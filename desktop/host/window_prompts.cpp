/*
 * Shows toasts and the banner over the game, and lets one question at a time, the gate or the exit
 * question, take the input. handle() passes keys to key_down() and presses to click(), and both
 * end in answer_gate(), close_gate() or answer_exit(). draw() stores in buttons_ the rectangles
 * that click() tests, so both work in output pixels. words_ is borrowed from whoever asked last,
 * so that HostWords must outlive its use here.
 */
#include "desktop/host/window_prompts.h"

namespace desktop {

WindowPrompts::WindowPrompts(engine::RandomSource& random, std::function<double()> clock)
    : gate_(random), clock_(std::move(clock)) {}

void WindowPrompts::toast(std::string text) {
    toasts_.add(std::move(text), clock_());
}

void WindowPrompts::ask_parental_gate(std::string action_label, std::function<void()> on_pass,
                                      const HostWords& words) {
    // The exit question wins: a gate asked for meanwhile is dropped and its on_pass is not kept.
    if (exit_open_) {
        return;
    }
    words_ = &words;
    gate_.ask(std::move(action_label), std::move(on_pass), words);
    SDL_StartTextInput();
}

void WindowPrompts::ask_exit(const HostWords& words) {
    // The exit question replaces an open gate, and text input stops with it because that question
    // takes no typing.
    if (gate_.is_open()) {
        gate_.cancel();
        SDL_StopTextInput();
    }
    words_ = &words;
    exit_open_ = true;
}

bool WindowPrompts::handle(const SDL_Event& event, OutputSize window, OutputSize output) {
    // Tested before question_open(), because the press may have closed the question itself. Escape
    // down closes the gate, and its release then finds no question open but is still in
    // held_keys_. Key repeats insert the same scancode once, so one release clears it.
    if (event.type == SDL_KEYUP && held_keys_.erase(event.key.keysym.scancode) > 0) {
        return true;
    }
    if (!question_open()) {
        return false;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            held_keys_.insert(event.key.keysym.scancode);
            key_down(event.key.keysym);
            return true;
        case SDL_KEYUP:
            return true;
        case SDL_TEXTINPUT:
            for (const char* c = event.text.text; *c != '\0'; ++c) {
                gate_.type(*c);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports a touch as a mouse press with this id, which would answer twice
            // beside SDL_FINGERDOWN. The size checks keep the divisions below from dividing by
            // zero.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                window.width > 0 && window.height > 0) {
                // From event units to pixels: x 100 in a window 800 wide with an output of 1600
                // gives 200. Multiplying first keeps the integer division from losing the scale.
                click(event.button.x * output.width / window.width,
                      event.button.y * output.height / window.height);
            }
            return true;
        case SDL_FINGERDOWN:
            // Finger positions are fractions of the window, so 0.25 of an output 1600 wide is
            // pixel 400.
            click(static_cast<int>(event.tfinger.x * static_cast<float>(output.width)),
                  static_cast<int>(event.tfinger.y * static_cast<float>(output.height)));
            return true;
        default:
            return false;
    }
}

void WindowPrompts::key_down(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    const bool escape = key.sym == SDLK_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK;
    if (exit_open_) {
        // A child at the keyboard must not quit by chance: only the buttons say yes, and the
        // back key that opened the question takes it away again.
        if (escape || key.sym == SDLK_BACKSPACE) {
            answer_exit(false);
        }
        return;
    }
    if (enter) {
        answer_gate();
    } else if (escape) {
        close_gate();
    } else if (key.sym == SDLK_BACKSPACE) {
        gate_.erase();
    }
}

void WindowPrompts::click(int x, int y) {
    const SDL_Point point{x, y};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!SDL_PointInRect(&point, &buttons_[i])) {
            continue;
        }
        // Both questions put their "go ahead" button first.
        if (exit_open_) {
            answer_exit(i == 0);
        } else if (i == 0) {
            answer_gate();
        } else {
            close_gate();
        }
        return;
    }
}

void WindowPrompts::answer_gate() {
    // Copied before submit(), so that the toast can name the action whatever submit() does to the
    // gate.
    const std::string label = gate_.action_label();
    switch (gate_.submit()) {
        case ParentalGate::Outcome::incomplete:
            // Too little typed: the gate, the text input and the buttons all stay as they are.
            return;
        case ParentalGate::Outcome::failed:
            toast(words_->get("wrong_answer", {{"action", label}}));
            break;
        case ParentalGate::Outcome::passed:
            break;
    }
    SDL_StopTextInput();
    buttons_.clear();
}

void WindowPrompts::close_gate() {
    gate_.cancel();
    SDL_StopTextInput();
    buttons_.clear();
}

void WindowPrompts::answer_exit(bool yes) {
    exit_open_ = false;
    buttons_.clear();
    quit_ = yes;
}

// Typed text is part of the result, so each digit changes it. Being const, this leaves expired
// toasts for draw() to remove.
std::string WindowPrompts::look(float banner_scale) const {
    std::string look = banner_scale < 1.0f ? "banner " + std::to_string(banner_scale) + "\n" : "";
    for (const std::string& text : toasts_.showing(clock_())) {
        look += "toast " + text + "\n";
    }
    if (words_) {
        look += "words " + words_->language() + "\n";
    }
    if (exit_open_) {
        look += "exit\n";
    } else if (gate_.is_open()) {
        look +=
            "gate " + gate_.action_label() + "\n" + gate_.question().text + "\n" + gate_.typed();
    }
    return look;
}

void WindowPrompts::draw(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer, OutputSize output,
                         float banner_scale) {
    const double now = clock_();
    // One reading of the clock serves both calls, so expiry and display agree within a frame.
    toasts_.expire(now);
    if (banner_scale < 1.0f) {
        draw_banner(canvas, output, banner_scale);
    }
    draw_toasts(canvas, renderer, output, toasts_.showing(now),
                words_ ? words_->language() : std::string());
    // Toasts need no words, but a question does: both ask functions set words_, so null means none
    // was ever asked.
    if (!words_) {
        return;
    }
    const HostWords& words = *words_;
    if (exit_open_) {
        // Stored anew at each draw, so the rectangles follow the output size. The "yes" button
        // must stay first, as click() takes index 0 for it.
        buttons_ = draw_question_box(
            canvas, renderer, output,
            {{words.get("exit_question")}, {words.get("yes"), words.get("no")}, words.language()});
    } else if (gate_.is_open()) {
        const std::string typed = gate_.typed().empty() ? "_" : gate_.typed();
        buttons_ =
            draw_question_box(canvas, renderer, output,
                              {{words.get("gate_title", {{"action", gate_.action_label()}}),
                                gate_.question().text, words.get("answer", {{"typed", typed}})},
                               {words.get("ok"), words.get("cancel")},
                               words.language()});
    }
}

}  // namespace desktop
