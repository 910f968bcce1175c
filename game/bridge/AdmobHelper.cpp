#include "game/bridge/AdmobHelper.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/state/globals.h"

namespace {

// One static method of the host activity and the debug line written after calling it.
struct HostCall {
    const char* method;
    const char* line;  // null: no line
};

constexpr const char* kVoidSignature = "()V";
constexpr const char* kFloatSignature = "()F";

// The one method with an answer: the banner scale.
constexpr const char* kGetScaleLevel = "getScaleLevel";

constexpr HostCall kShowFullAd{"showFullAd", "Android full screen called"};
constexpr HostCall kAppLovinFullAd{"AppLovin_FullAd", "AppLovin_FullAd CALLED"};
constexpr HostCall kChartboostFullAd{"showChartboost_FULLAD", "CHARTBOOST FULLAD CALLED"};
constexpr HostCall kDisplayVideoAds{"displayVideoAds", "showVideo"};
constexpr HostCall kExitDialog{"extiDialog", nullptr};
constexpr HostCall kMoreGames{"moreGames", nullptr};
constexpr HostCall kRateUs{"rateUs", nullptr};
constexpr HostCall kShareApp{"shareApp", nullptr};
constexpr HostCall kGame1Link{"game1_link", nullptr};
constexpr HostCall kGame2Link{"game2_link", nullptr};
constexpr HostCall kGame3Link{"game3_link", nullptr};
constexpr HostCall kGame4Link{"game4_link", nullptr};

std::unique_ptr<engine::HostMethod> find(const char* method, const char* signature) {
    return engine::Engine::get().host().find_static_method(globals::AppActivityClassName, method,
                                                           signature);
}

void call_void(const HostCall& call) {
    // The method handle is released right after the call, before the line is written.
    if (auto method = find(call.method, kVoidSignature)) {
        method->call_void();
    }
    if (call.line != nullptr) {
        engine::log("%s", call.line);
    }
}

}  // namespace

void AdmobHelper::getScale_View() {
    auto method = find(kGetScaleLevel, kFloatSignature);
    if (!method) {
        return;
    }
    const float answer = method->call_float();
    method.reset();
    // A scale of zero, below zero or not a number would leave every screen unusable; such an
    // answer counts as none, and the screens ask again.
    if (!(answer > 0.0f && answer <= 1.0f)) {
        engine::warn("host banner scale %f is outside (0, 1]; ignored", answer);
        return;
    }
    globals::scale_view = answer;
    engine::log("Get Scale Height %f", globals::scale_view);
}

void AdmobHelper::showAdFullScreen() {
    call_void(kShowFullAd);
}
void AdmobHelper::AppLovin_FullAd() {
    call_void(kAppLovinFullAd);
}
void AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN() {
    call_void(kChartboostFullAd);
}
void AdmobHelper::showVideo() {
    call_void(kDisplayVideoAds);
}
void AdmobHelper::exitDialog() {
    call_void(kExitDialog);
}
void AdmobHelper::moreGames() {
    call_void(kMoreGames);
}
void AdmobHelper::rateUs() {
    call_void(kRateUs);
}
void AdmobHelper::shareApp() {
    call_void(kShareApp);
}
void AdmobHelper::game1_link() {
    call_void(kGame1Link);
}
void AdmobHelper::game2_link() {
    call_void(kGame2Link);
}
void AdmobHelper::game3_link() {
    call_void(kGame3Link);
}
void AdmobHelper::game4_link() {
    call_void(kGame4Link);
}
