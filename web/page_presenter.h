// The web host's presenter: the desktop host's notes, grown-ups' gate and exit prompt, shown by
// the page (index.html) over the game's canvas. The gate's question and its checking stay here,
// in the same ParentalGate the desktop uses; the page only shows it and hands back what was
// typed.
#pragma once

#include <functional>
#include <string>

#include "shell/host/desktop_host.h"
#include "shell/host/parental_gate.h"

namespace web {

class PagePresenter : public desktop::HostPresenter {
  public:
    // `random` must outlive the presenter; `on_exit` runs when the player says yes to leaving.
    PagePresenter(engine::RandomSource& random, std::function<void()> on_exit)
        : gate_(random), on_exit_(std::move(on_exit)) {}

    void toast(std::string text) override;
    void ask_parental_gate(std::string action_label, std::function<void()> on_pass,
                           const desktop::HostWords& words) override;
    void ask_exit(const desktop::HostWords& words) override;

    // From the page: the digits typed into the gate (the gate closes either way), or cancel.
    void gate_answer(const std::string& typed);
    void gate_cancel() { gate_.cancel(); }
    void exit_answer(bool leave);
    [[nodiscard]] bool gate_open() const { return gate_.is_open(); }

  private:
    desktop::ParentalGate gate_;
    const desktop::HostWords* words_ = nullptr;  // of the open gate
    std::function<void()> on_exit_;
    bool asking_exit_ = false;
};

}  // namespace web
