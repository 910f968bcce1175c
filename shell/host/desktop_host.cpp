/*
 * Answers the game's calls to its host activity. find_static_method() turns a name and signature
 * into a handle on a row of methods(), and the handle passes its calls back to call() or
 * call_scale(). call() records the method, then picks by action and mode between a log line, a
 * note, the parental gate and the exit question. The texts come from words(), which follows the
 * game's language.
 */
#include "shell/host/desktop_host.h"

#include <memory>

namespace desktop {
namespace {

// One found method bound to its host. It holds plain references, so it must not outlive the host;
// the row it points at is static and stays.
class DesktopHostMethod : public engine::HostMethod {
  public:
    DesktopHostMethod(DesktopHost& host, const DesktopHost::MethodInfo& method)
        : host_(host), method_(method) {}

    void call_void() override { host_.call(method_); }
    float call_float() override { return host_.call_scale(method_); }

  private:
    DesktopHost& host_;
    const DesktopHost::MethodInfo& method_;
};

}  // namespace

const std::vector<DesktopHost::MethodInfo>& DesktopHost::methods() {
    // Handles and pending gate callbacks refer to these rows, so the table must not change once
    // built. The signatures are in JNI form: "()F" takes nothing and returns a float, "()V"
    // returns nothing.
    static const std::vector<MethodInfo> table = {
        {"getScaleLevel", "()F", Action::scale, "", ""},
        {"showFullAd", "()V", Action::advert, "Full-screen advert", ""},
        {"AppLovin_FullAd", "()V", Action::advert, "AppLovin full-screen advert", ""},
        {"showChartboost_FULLAD", "()V", Action::advert, "Chartboost advert", ""},
        {"displayVideoAds", "()V", Action::advert, "Video advert", ""},
        {"moreGames", "()V", Action::tapped_gated, "More games", "more_games"},
        {"rateUs", "()V", Action::gated, "Rate this game", "rate"},
        {"shareApp", "()V", Action::gated, "Share", "share"},
        {"game1_link", "()V", Action::gated, "Game link 1", "game_link", 1},
        {"game2_link", "()V", Action::gated, "Game link 2", "game_link", 2},
        {"game3_link", "()V", Action::gated, "Game link 3", "game_link", 3},
        {"game4_link", "()V", Action::gated, "Game link 4", "game_link", 4},
        {"extiDialog", "()V", Action::exit, "Exit dialog", "exit_question"},
    };
    return table;
}

DesktopHost::DesktopHost(DesktopHostOptions options, HostPresenter& presenter, engine::LogSink& log)
    : options_(std::move(options)), presenter_(presenter), log_(log) {}

std::unique_ptr<engine::HostMethod> DesktopHost::find_static_method(std::string_view class_path,
                                                                    std::string_view method,
                                                                    std::string_view signature) {
    if (class_path != options_.class_path) {
        return nullptr;
    }
    for (const MethodInfo& info : methods()) {
        if (info.name == method && info.signature == signature) {
            return std::make_unique<DesktopHostMethod>(*this, info);
        }
    }
    return nullptr;
}

float DesktopHost::scale_level() const {
    constexpr double kBannerDelaySeconds = 1.0;
    // With a banner scale of 0.9, game time 0.5 answers 1.0 and game time 1.0 already answers 0.9.
    // Without a clock the answer stays 1.0.
    if (!options_.banner_scale || !clock_ || clock_() < kBannerDelaySeconds) {
        return 1.0f;
    }
    return *options_.banner_scale;
}

float DesktopHost::call_scale(const MethodInfo& method) {
    record(method.name);
    const float answer = scale_level();
    // Comparing floats exactly works here because scale_level() returns the option's own value,
    // not a computed one.
    if (options_.banner_scale && answer == *options_.banner_scale) {
        banner_shown_ = true;
    }
    return answer;
}

const HostWords& DesktopHost::words() {
    // Asked at each call, so a language chosen in the popup takes effect with the next text.
    const std::string language = language_ ? language_() : "en";
    auto it = words_.find(language);
    if (it == words_.end()) {
        std::vector<std::string> warnings;
        auto loaded = HostWords::load(options_.words, language, warnings);
        for (const std::string& warning : warnings) {
            log_.write(engine::LogLevel::warning, "host", warning);
        }
        // A failed load stores an empty table, so the files are not read and the warnings not
        // logged again for that language. Map elements stay in place when others are added, which
        // keeps references returned earlier valid.
        it = words_.emplace(language, loaded ? std::move(*loaded) : HostWords()).first;
    }
    return it->second;
}

std::string DesktopHost::note(const MethodInfo& method) {
    return words().get(method.word, {{"n", std::to_string(method.link)}});
}

void DesktopHost::call(const MethodInfo& method) {
    // call_scale() makes its own record, so this branch leaves before record() below; otherwise
    // the call would be listed twice.
    if (method.action == Action::scale) {
        call_scale(method);
        return;
    }
    record(method.name);
    // Decided before the mode is looked at, so an advert is just a log line in a replay too.
    if (method.action == Action::advert ||
        (method.action == Action::tapped_gated && !answering_tap_)) {
        log_.write(engine::LogLevel::info, "host", method.what);
        return;
    }
    // Comes before the exit branch, so in a replay the exit dialog becomes a note and no question
    // is left waiting.
    if (options_.mode == HostMode::replay) {
        show(method);
        return;
    }
    if (method.action == Action::exit) {
        log_.write(engine::LogLevel::info, "host", method.what);
        presenter_.ask_exit(words());
        return;
    }
    log_.write(engine::LogLevel::info, "host", "parental gate before: " + std::string(method.what));
    // The callback runs after this function has returned. It keeps `method` by reference, so
    // callers must pass a row of methods(), not a temporary, and the host must still exist when
    // the gate is answered.
    presenter_.ask_parental_gate(
        note(method), [this, &method] { show(method); }, words());
}

void DesktopHost::share_photo(std::function<void()> deliver) {
    if (options_.mode == HostMode::replay) {
        deliver();
        return;
    }
    log_.write(engine::LogLevel::info, "host", "parental gate before: Share photo");
    presenter_.ask_parental_gate(words().get("share"), std::move(deliver), words());
}

void DesktopHost::note_words(std::string_view key,
                             const std::vector<std::pair<std::string_view, std::string>>& fields) {
    presenter_.toast(words().get(key, fields));
}

void DesktopHost::record(std::string_view method) {
    calls_.emplace_back(method);
    if (calls_.size() > kKeptCalls) {
        calls_.pop_front();
    }
}

void DesktopHost::show(const MethodInfo& method) {
    log_.write(engine::LogLevel::info, "host", method.what);
    if (!method.word.empty()) {
        presenter_.toast(note(method));
    }
}

}  // namespace desktop
