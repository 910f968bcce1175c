#include "web/page_presenter.h"

#include <emscripten/emscripten.h>

// The page's side (index.html defines Module.quilloraPage).
EM_JS(void, page_toast, (const char* text), { Module['quilloraPage'].toast(UTF8ToString(text)); });
EM_JS(void, page_gate, (const char* label, const char* question),
      { Module['quilloraPage'].gate(UTF8ToString(label), UTF8ToString(question)); });
EM_JS(void, page_gate_close, (), { Module['quilloraPage'].closeGate(); });
EM_JS(void, page_exit_prompt, (), { Module['quilloraPage'].askExit(); });

namespace web {

void PagePresenter::toast(std::string text) {
    page_toast(text.c_str());
}

void PagePresenter::ask_parental_gate(std::string action_label, std::function<void()> on_pass) {
    gate_.ask(action_label, std::move(on_pass));
    page_gate(gate_.action_label().c_str(), gate_.question().text.c_str());
}

void PagePresenter::gate_answer(const std::string& typed) {
    if (!gate_.is_open()) {
        return;
    }
    for (const char c : typed) {
        gate_.type(c);
    }
    const std::string label = gate_.action_label();
    const auto outcome = gate_.submit();
    if (outcome == desktop::ParentalGate::Outcome::incomplete) {
        return;
    }
    page_gate_close();
    if (outcome == desktop::ParentalGate::Outcome::failed) {
        toast("Wrong answer: \"" + label + "\" stays closed");
    }
}

void PagePresenter::ask_exit() {
    if (asking_exit_) {
        return;
    }
    asking_exit_ = true;
    page_exit_prompt();
}

void PagePresenter::exit_answer(bool leave) {
    asking_exit_ = false;
    if (leave && on_exit_) {
        on_exit_();
    }
}

}  // namespace web
