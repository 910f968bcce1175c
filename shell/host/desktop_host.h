// The desktop host: stands in for the phone's host activity. There is no advert network behind
// it: an advert call is a line of the log (shown with --verbose), never a note over the game.
// The methods that would take the player out of the game (share, rate, the game links, and more
// games when a tap asks for it) show a short note in the game's language saying what the phone
// would do.
//
// In play, those go through the parental gate first, and the exit dialog asks before quitting.
// The main menu's own more-games call, made one second after it opens and not by a tap, is an
// advert like the others. In a replay nothing asks: the host records every call and shows the
// notes at once, so screenshots show them.
//
// "getScaleLevel" answers 1.0, or with a simulated banner 1.0 during the first second of game
// time and the banner scale after it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "shell/host/host_words.h"

namespace desktop {

// What the host needs from the window (or the replay's screenshots). `words` (the host's, in
// the game's language) outlive every question asked with them.
class HostPresenter {
  public:
    virtual ~HostPresenter() = default;
    virtual void toast(std::string text) = 0;
    // Play only: runs `on_pass` once a grown-up has answered the gate.
    virtual void ask_parental_gate(std::string action_label, std::function<void()> on_pass,
                                   const HostWords& words) = 0;
    // Play only: asks "Exit Quillora?" and quits on yes.
    virtual void ask_exit(const HostWords& words) = 0;
};

enum class HostMode { play, replay };

struct DesktopHostOptions {
    HostMode mode = HostMode::play;
    std::string class_path;  // the one class the host knows
    std::optional<float> banner_scale;
    engine::AssetRoots words;  // where lang/*.txt are
};

class DesktopHost : public engine::Host {
  public:
    // `presenter` and `log` must outlive the host.
    DesktopHost(DesktopHostOptions options, HostPresenter& presenter, engine::LogSink& log);

    // Game time in seconds (for the banner's first second); 0 until set.
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The two-letter language the host writes in (game_language()); English until set.
    void set_language(std::function<std::string()> language) { language_ = std::move(language); }
    // True while the player hands the game a tap: a more-games call then comes from a button.
    void set_answering_tap(bool answering) { answering_tap_ = answering; }

    // The host's words in the game's language now.
    [[nodiscard]] const HostWords& words();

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

    // advert: a log line only; gated: a note behind the gate; tapped_gated: gated when asked
    // by a tap, else an advert.
    enum class Action { scale, advert, gated, tapped_gated, exit };
    struct MethodInfo {
        std::string_view name;
        std::string_view signature;
        Action action;
        std::string_view what;  // for the log: "Video advert", "Share", ...
        std::string_view word;  // the key of the note in the host's words
        int link = 0;           // the game link's number
    };
    [[nodiscard]] static const std::vector<MethodInfo>& methods();

    // A photo offered outside the game: `deliver` runs once a grown-up has answered the gate
    // (in play), or at once (in a replay, where nothing asks).
    void share_photo(std::function<void()> deliver);
    // Shows a note in the game's language: words().get(key, fields).
    void note_words(std::string_view key,
                    const std::vector<std::pair<std::string_view, std::string>>& fields);

    // Used by the method handles.
    void call(const MethodInfo& method);
    float call_scale(const MethodInfo& method);

  private:
    void show(const MethodInfo& method);
    void record(std::string_view method);
    [[nodiscard]] std::string note(const MethodInfo& method);

    DesktopHostOptions options_;
    HostPresenter& presenter_;
    engine::LogSink& log_;
    std::function<double()> clock_;
    std::function<std::string()> language_;
    bool answering_tap_ = false;
    // Loaded once per language; a table that cannot be read leaves its keys showing.
    std::map<std::string, HostWords> words_;
    std::deque<std::string> calls_;
    bool banner_shown_ = false;
};

}  // namespace desktop
