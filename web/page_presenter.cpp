/*
 * Passes the host's notes, gate and exit prompt to the page and brings the replies back. A gate
 * exists on both sides: ask_parental_gate() puts the question to gate_ and sends its wording to
 * the page, then gate_answer() types the reply into the same gate_ and closes the page's panel
 * once there is a verdict. The exit prompt is tracked by asking_exit_ until exit_answer() arrives,
 * and a yes runs on_exit_.
 */
#include "web/page_presenter.h"

#include <emscripten/emscripten.h>

// The page's side (index.html defines Module.quilloraPage).
EM_JS(void, page_toast, (const char* text), { Module['quilloraPage'].toast(UTF8ToString(text)); });
// The words are the gate's title, question, answer line ("{typed}" marks where the digits go)
// and its two buttons; the exit prompt's question and its two buttons; each with its language.
EM_JS(void, page_gate,
      (const char* language, const char* title, const char* question, const char* answer,
       const char* ok, const char* cancel),
      {
          Module['quilloraPage'].gate(UTF8ToString(language), UTF8ToString(title),
                                      UTF8ToString(question), UTF8ToString(answer),
                                      UTF8ToString(ok), UTF8ToString(cancel));
      });
EM_JS(void, page_gate_close, (), { Module['quilloraPage'].closeGate(); });
EM_JS(void, page_exit_prompt,
      (const char* language, const char* question, const char* yes, const char* no), {
          Module['quilloraPage'].askExit(UTF8ToString(language), UTF8ToString(question),
                                         UTF8ToString(yes), UTF8ToString(no));
      });

namespace web {

void PagePresenter::toast(std::string text) {
    page_toast(text.c_str());
}

void PagePresenter::ask_parental_gate(std::string action_label, std::function<void()> on_pass,
                                      const desktop::HostWords& words) {
    // Kept as a pointer and read again in gate_answer(), so `words` has to outlive the open gate.
    words_ = &words;
    gate_.ask(action_label, std::move(on_pass), words);
    // Comes after ask(), since the title's label and the question are read back from gate_.
    page_gate(words.language().c_str(),
              words.get("gate_title", {{"action", gate_.action_label()}}).c_str(),
              gate_.question().text.c_str(), words.get("answer").c_str(), words.get("ok").c_str(),
              words.get("cancel").c_str());
}

void PagePresenter::gate_answer(const std::string& typed) {
    if (!gate_.is_open()) {
        return;
    }
    for (const char c : typed) {
        gate_.type(c);
    }
    // Copied before submit(), so that the toast below does not depend on what the gate keeps
    // afterwards.
    const std::string label = gate_.action_label();
    const auto outcome = gate_.submit();
    // An incomplete answer leaves the page's panel up.
    if (outcome == desktop::ParentalGate::Outcome::incomplete) {
        return;
    }
    page_gate_close();
    if (outcome == desktop::ParentalGate::Outcome::failed && words_) {
        toast(words_->get("wrong_answer", {{"action", label}}));
    }
}

void PagePresenter::ask_exit(const desktop::HostWords& words) {
    // A request made while the prompt is up is dropped, so the page is asked once per answer.
    if (asking_exit_) {
        return;
    }
    asking_exit_ = true;
    page_exit_prompt(words.language().c_str(), words.get("exit_question").c_str(),
                     words.get("yes").c_str(), words.get("no").c_str());
}

void PagePresenter::exit_answer(bool leave) {
    // Cleared for a no as well as a yes, so that a later request can prompt again.
    asking_exit_ = false;
    if (leave && on_exit_) {
        on_exit_();
    }
}

}  // namespace web
