#include "desktop/host/desktop_host.h"

#include <gtest/gtest.h>

#include "engine/headless/headless.h"

namespace desktop {
namespace {

constexpr const char* kClass = "org/quillora/game/AppActivity";

// Records what the host asks of the window; the gate's action is kept so a test can pass it.
class FakePresenter : public HostPresenter {
  public:
    void toast(std::string text) override { toasts.push_back(std::move(text)); }
    void ask_parental_gate(std::string label, std::function<void()> on_pass) override {
        gates.push_back(std::move(label));
        // Only the latest action is kept, so a second gate would replace the first one's. Nothing
        // runs until a test calls it, which lets a test look at the state between asking and
        // passing.
        pass = std::move(on_pass);
    }
    void ask_exit() override { ++exits; }

    std::vector<std::string> toasts;
    std::vector<std::string> gates;
    std::function<void()> pass;
    int exits = 0;
};

class DesktopHostTest : public testing::Test {
  protected:
    // The host is given the fixture's presenter and log, and its clock captures the fixture, not
    // the host. A test can thus change `now` after this returns and the host sees it. Hosts are
    // locals of the tests, so they are gone before the fixture's members are.
    DesktopHost make(HostMode mode, std::optional<float> banner = std::nullopt) {
        DesktopHost host(DesktopHostOptions{mode, kClass, banner}, presenter, log);
        host.set_clock([this] { return now; });
        return host;
    }
    // The signature "()V" means no arguments and no result. A failed ASSERT here leaves only this
    // helper, not the test that called it, so the test's later checks still run.
    static void call(DesktopHost& host, std::string_view method) {
        auto found = host.find_static_method(kClass, method, "()V");
        ASSERT_TRUE(found) << method;
        found->call_void();
    }
    static float scale(DesktopHost& host) {
        auto found = host.find_static_method(kClass, "getScaleLevel", "()F");
        // ASSERT cannot be used in a function that returns a value, so a failed lookup gives -1,
        // which equals none of the scales the tests expect.
        return found ? found->call_float() : -1.0f;
    }

    FakePresenter presenter;
    engine::headless::LogCapture log;
    double now = 0;
};

struct ToastCase {
    std::string method;
    std::string toast;
    // Whether play mode must ask the parental gate first; replay mode toasts at once either way.
    bool gated;
};

class HostMethods : public DesktopHostTest, public testing::WithParamInterface<ToastCase> {};

TEST_P(HostMethods, ReplayRecordsTheCallAndToastsWithoutAsking) {
    DesktopHost host = make(HostMode::replay);
    call(host, GetParam().method);
    // Comparing whole vectors also proves that the call was recorded exactly once and that nothing
    // else was.
    EXPECT_EQ(host.calls(), std::vector<std::string>{GetParam().method});
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{GetParam().toast});
    EXPECT_TRUE(presenter.gates.empty());
    EXPECT_EQ(presenter.exits, 0);
    EXPECT_TRUE(log.contains(GetParam().toast));
}

TEST_P(HostMethods, PlayGatesOnlyWhatLeavesTheGame) {
    DesktopHost host = make(HostMode::play);
    call(host, GetParam().method);
    if (!GetParam().gated) {
        EXPECT_EQ(presenter.toasts, std::vector<std::string>{GetParam().toast});
        EXPECT_TRUE(presenter.gates.empty());
        return;
    }
    EXPECT_TRUE(presenter.toasts.empty()) << "a gated action showed before the gate was passed";
    ASSERT_EQ(presenter.gates, std::vector<std::string>{GetParam().toast});
    // Passing the gate by hand runs the held action. The toast then carries the same text that the
    // gate showed as its label.
    presenter.pass();
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{GetParam().toast});
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostMethods,
    testing::Values(
        ToastCase{"showFullAd", "Full-screen advert", false},
        ToastCase{"AppLovin_FullAd", "AppLovin full-screen advert", false},
        ToastCase{"showChartboost_FULLAD", "Chartboost advert", false},
        ToastCase{"displayVideoAds", "Video advert", false},
        ToastCase{"moreGames", "More games", false}, ToastCase{"rateUs", "Rate this game", true},
        ToastCase{"shareApp", "Share", true}, ToastCase{"game1_link", "Game link 1", true},
        ToastCase{"game2_link", "Game link 2", true}, ToastCase{"game3_link", "Game link 3", true},
        ToastCase{"game4_link", "Game link 4", true}),
    [](const auto& info) { return info.param.method; });

TEST_F(DesktopHostTest, ExitDialogAsksInPlayAndOnlyToastsInReplay) {
    DesktopHost play = make(HostMode::play);
    call(play, "extiDialog");
    EXPECT_EQ(presenter.exits, 1);
    EXPECT_TRUE(presenter.toasts.empty());

    // Both hosts share one presenter, so an exit count that is still 1 shows that the replay host
    // asked for none.
    DesktopHost replay = make(HostMode::replay);
    call(replay, "extiDialog");
    EXPECT_EQ(presenter.exits, 1);
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{"Exit dialog"});
}

// Class, name and signature must all match for a method to be found. Each lookup here has just one
// of them wrong, and a failed lookup must leave no trace in the record of calls.
TEST_F(DesktopHostTest, LacksWhatTheRealHostWouldLack) {
    DesktopHost host = make(HostMode::replay);
    EXPECT_FALSE(host.find_static_method(kClass, "exitDialog", "()V"));  // only "extiDialog"
    EXPECT_FALSE(host.find_static_method(kClass, "shareApp", "()F"));
    EXPECT_FALSE(host.find_static_method(kClass, "getScaleLevel", "()V"));
    EXPECT_FALSE(host.find_static_method("org/other/Activity", "shareApp", "()V"));
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(DesktopHostTest, BannerScaleAnswersOneDuringTheFirstSecondThenTheScale) {
    DesktopHost host = make(HostMode::replay, 0.85f);
    // The last of these is the sixtieth frame at 60 frames a second, counting from 0, and still
    // gets 1. The switch comes at exactly 1.0, the first time in the next loop.
    for (const double t : {0.0, 0.5, 59.0 / 60.0}) {
        now = t;
        EXPECT_EQ(scale(host), 1.0f) << "at " << t;
        EXPECT_FALSE(host.banner_shown());
    }
    for (const double t : {1.0, 1.5, 100.0}) {
        now = t;
        EXPECT_EQ(scale(host), 0.85f) << "at " << t;
    }
    EXPECT_TRUE(host.banner_shown());
    // Three questions before the switch and three after: each one is recorded, whatever the answer
    // was.
    EXPECT_EQ(host.calls().size(), 6u);
    EXPECT_TRUE(presenter.toasts.empty());
}

TEST_F(DesktopHostTest, WithoutBannerScaleTheAnswerStaysOne) {
    DesktopHost host = make(HostMode::play);
    now = 30;
    EXPECT_EQ(scale(host), 1.0f);
    EXPECT_FALSE(host.banner_shown());
}

// Without a banner the game asks for the scale every frame for as long as it runs.
TEST_F(DesktopHostTest, RecordOfCallsStaysBoundedUnderTheBannerPoll) {
    DesktopHost host = make(HostMode::play);
    // This is 3600 questions, a minute at 60 frames a second. The record must then hold its fixed
    // number of calls with the newest at the back, so the oldest are the ones dropped.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ASSERT_EQ(scale(host), 1.0f);
    }
    call(host, "showFullAd");
    const std::vector<std::string> calls = host.calls();
    ASSERT_EQ(calls.size(), DesktopHost::kKeptCalls);
    EXPECT_EQ(calls.front(), "getScaleLevel");
    EXPECT_EQ(calls.back(), "showFullAd");
}

}  // namespace
}  // namespace desktop
