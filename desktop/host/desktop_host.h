// The desktop host: stands in for the phone's host activity. Every method the game calls shows
// a short toast saying what the phone would do ("Share", "Video advert", ...) and is logged.
//
// In play, the methods that would take the player out of the game (share, rate, the game links)
// first go through the parental gate, and the exit dialog asks before quitting. In a replay
// nothing asks: the host records every call and shows its toasts, so screenshots show them.
//
// "getScaleLevel" answers 1.0, or with a simulated banner 1.0 during the first second of game
// time and the banner scale after it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"

namespace desktop {

// What the host needs from the window (or the replay's screenshots).
class HostPresenter {
  public:
    virtual ~HostPresenter() = default;
    virtual void toast(std::string text) = 0;
    // Play only: runs `on_pass` once a grown-up has answered the gate.
    virtual void ask_parental_gate(std::string action_label, std::function<void()> on_pass) = 0;
    // Play only: asks "Exit Quillora?" and quits on yes.
    virtual void ask_exit() = 0;
};

enum class HostMode { play, replay };

struct DesktopHostOptions {
    HostMode mode = HostMode::play;
    std::string class_path;  // the one class the host knows
    std::optional<float> banner_scale;
};

class DesktopHost : public engine::Host {
  public:
    // `presenter` and `log` must outlive the host.
    DesktopHost(DesktopHostOptions options, HostPresenter& presenter, engine::LogSink& log);

    // Game time in seconds (for the banner's first second); 0 until set.
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

    // A method of another class, an unknown name or a wrong signature is not found.
    [[nodiscard]] std::unique_ptr<engine::HostMethod> find_static_method(
        std::string_view class_path, std::string_view method, std::string_view signature) override;

    // The game polls "getScaleLevel" every frame until it answers, so only the most recent calls
    // are kept.
    static constexpr std::size_t kKeptCalls = 256;
    // The last kKeptCalls methods called, oldest first ("getScaleLevel" included).
    [[nodiscard]] std::vector<std::string> calls() const { return {calls_.begin(), calls_.end()}; }
    // The answer "getScaleLevel" gives now.
    [[nodiscard]] float scale_level() const;
    // True once "getScaleLevel" has answered the banner scale: the strip below the screen is
    // then the banner's.
    [[nodiscard]] bool banner_shown() const { return banner_shown_; }
    [[nodiscard]] const std::optional<float>& banner_scale() const { return options_.banner_scale; }

    enum class Action { scale, toast, gated_toast, exit };
    struct MethodInfo {
        std::string_view name;
        std::string_view signature;
        Action action;
        std::string_view toast;  // what the window shows
    };
    [[nodiscard]] static const std::vector<MethodInfo>& methods();

    // Used by the method handles.
    void call(const MethodInfo& method);
    float call_scale(const MethodInfo& method);

  private:
    void show(std::string_view text);
    void record(std::string_view method);

    DesktopHostOptions options_;
    HostPresenter& presenter_;
    engine::LogSink& log_;
    std::function<double()> clock_;
    std::deque<std::string> calls_;
    bool banner_shown_ = false;
};

}  // namespace desktop
