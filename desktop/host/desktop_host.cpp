/*
 * Answers the game's calls to its host from a fixed table of methods. A lookup yields a small
 * handle that points back to the host and to a table row; calling it records the name, then the
 * row's action and the host mode decide between a toast, a question through the presenter, or a
 * scale value. The recorded calls and the banner flag are shared by all handles.
 */
#include "desktop/host/desktop_host.h"

#include <memory>

namespace desktop {
namespace {

class DesktopHostMethod : public engine::HostMethod {
  public:
    // Keeps references only: the host must outlive the handle, while the row lives in a static
    // table that is never changed.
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
    static const std::vector<MethodInfo> table = {
        {"getScaleLevel", "()F", Action::scale, ""},
        {"showFullAd", "()V", Action::toast, "Full-screen advert"},
        {"AppLovin_FullAd", "()V", Action::toast, "AppLovin full-screen advert"},
        {"showChartboost_FULLAD", "()V", Action::toast, "Chartboost advert"},
        {"displayVideoAds", "()V", Action::toast, "Video advert"},
        {"moreGames", "()V", Action::toast, "More games"},
        {"rateUs", "()V", Action::gated_toast, "Rate this game"},
        {"shareApp", "()V", Action::gated_toast, "Share"},
        {"game1_link", "()V", Action::gated_toast, "Game link 1"},
        {"game2_link", "()V", Action::gated_toast, "Game link 2"},
        {"game3_link", "()V", Action::gated_toast, "Game link 3"},
        {"game4_link", "()V", Action::gated_toast, "Game link 4"},
        {"extiDialog", "()V", Action::exit, "Exit dialog"},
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
    // Without a banner scale or a clock the answer stays 1.0. With scale 0.9, a clock at 0.99
    // gives 1.0 and at 1.0 gives 0.9.
    if (!options_.banner_scale || !clock_ || clock_() < kBannerDelaySeconds) {
        return 1.0f;
    }
    return *options_.banner_scale;
}

float DesktopHost::call_scale(const MethodInfo& method) {
    record(method.name);
    const float answer = scale_level();
    // Exact comparison works because the answer is a copy of the same float. The flag is never set
    // back here.
    if (options_.banner_scale && answer == *options_.banner_scale) {
        banner_shown_ = true;
    }
    return answer;
}

void DesktopHost::call(const MethodInfo& method) {
    // Handled first, since this row has no toast text, and call_scale records the call itself, so
    // it is counted once.
    if (method.action == Action::scale) {
        call_scale(method);
        return;
    }
    record(method.name);
    // In a replay the gated and exit rows end here too, so nothing waits for an answer.
    if (options_.mode == HostMode::replay || method.action == Action::toast) {
        show(method.toast);
        return;
    }
    if (method.action == Action::exit) {
        log_.write(engine::LogLevel::info, "host", method.toast);
        presenter_.ask_exit();
        return;
    }
    log_.write(engine::LogLevel::info, "host",
               "parental gate before: " + std::string(method.toast));
    // The callback may run later, so the host must still exist then. The captured text views a
    // string literal and stays valid.
    presenter_.ask_parental_gate(std::string(method.toast),
                                 [this, text = method.toast] { show(text); });
}

void DesktopHost::record(std::string_view method) {
    calls_.emplace_back(method);
    if (calls_.size() > kKeptCalls) {
        calls_.pop_front();
    }
}

void DesktopHost::show(std::string_view text) {
    log_.write(engine::LogLevel::info, "host", text);
    presenter_.toast(std::string(text));
}

}  // namespace desktop
