/*
 * Plays the part of the game calling static methods on its host, and checks what reaches the
 * window. The tests look a method up by class, name and signature, call it, and read what the fake
 * presenter and the log recorded. In play, links out wait behind the gate and adverts are only
 * logged; in replay a link shows its note at once and nothing is asked. Hosts made in one test
 * share the presenter, so its counts run on from one host to the next.
 */
#include "shell/host/desktop_host.h"

#include <gtest/gtest.h>

#include "engine/headless/headless.h"

namespace desktop {
namespace {

constexpr const char* kClass = "org/quillora/game/AppActivity";

// Records what the host asks of the window; the gate's action is kept so a test can pass it.
class FakePresenter : public HostPresenter {
  public:
    void toast(std::string text) override { toasts.push_back(std::move(text)); }
    void ask_parental_gate(std::string label, std::function<void()> on_pass,
                           const HostWords& words) override {
        gates.push_back(std::move(label));
        pass = std::move(on_pass);
        // Language and question are read out during the call, so a later change of language does
        // not alter what was recorded.
        gate_language = words.language();
    }
    void ask_exit(const HostWords& words) override {
        ++exits;
        exit_question = words.get("exit_question");
    }

    std::vector<std::string> toasts;
    std::vector<std::string> gates;
    std::function<void()> pass;
    std::string gate_language;
    std::string exit_question;
    int exits = 0;
};

class DesktopHostTest : public testing::Test {
  protected:
    DesktopHost make(HostMode mode, std::optional<float> banner = std::nullopt) {
        DesktopHost host(
            DesktopHostOptions{mode, kClass, banner, engine::AssetRoots({QUILLORA_ASSETS_DIR})},
            presenter, log);
        // The clock reads the fixture's time at each call, so a test moves time by assigning to
        // now. The host must not outlive the fixture.
        host.set_clock([this] { return now; });
        return host;
    }
    static void call(DesktopHost& host, std::string_view method) {
        auto found = host.find_static_method(kClass, method, "()V");
        // A missing method ends this helper but not the test that called it.
        ASSERT_TRUE(found) << method;
        found->call_void();
    }
    static float scale(DesktopHost& host) {
        auto found = host.find_static_method(kClass, "getScaleLevel", "()F");
        // No test expects -1, so a failed lookup shows up as a failed comparison.
        return found ? found->call_float() : -1.0f;
    }

    FakePresenter presenter;
    engine::headless::LogCapture log;
    double now = 0;
};

// One row per host method. The note doubles as the label of the gate, so a gated row must have
// one.
struct MethodCase {
    std::string method;
    std::string what;  // the log line
    std::string note;  // the note in the window, empty for an advert
    bool gated;        // in play, by a tap
};

class HostMethods : public DesktopHostTest, public testing::WithParamInterface<MethodCase> {};

TEST_P(HostMethods, ReplayRecordsTheCallAndShowsItsNoteWithoutAsking) {
    DesktopHost host = make(HostMode::replay);
    // The moreGames row needs this: without a tap that call counts as an advert and would show no
    // note.
    host.set_answering_tap(true);
    call(host, GetParam().method);
    EXPECT_EQ(host.calls(), std::vector<std::string>{GetParam().method});
    EXPECT_EQ(presenter.toasts.empty(), GetParam().note.empty());
    if (!GetParam().note.empty()) {
        EXPECT_EQ(presenter.toasts, std::vector<std::string>{GetParam().note});
    }
    EXPECT_TRUE(presenter.gates.empty());
    EXPECT_TRUE(log.contains(GetParam().what));
}

TEST_P(HostMethods, PlayGatesWhatLeavesTheGameAndOnlyLogsAdverts) {
    DesktopHost host = make(HostMode::play);
    host.set_answering_tap(true);
    call(host, GetParam().method);
    if (!GetParam().gated) {
        EXPECT_TRUE(presenter.toasts.empty()) << "an advert covered the game";
        EXPECT_TRUE(presenter.gates.empty());
        EXPECT_TRUE(log.contains(GetParam().what));
        return;
    }
    EXPECT_TRUE(presenter.toasts.empty()) << "a gated action showed before the gate was passed";
    // This must stop the test on failure, because with no gate asked there is no action stored and
    // calling the empty function would throw.
    ASSERT_EQ(presenter.gates, std::vector<std::string>{GetParam().note});
    presenter.pass();
    // The note appears only now, which shows that the gate held the action back and did not just
    // ask beside it.
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{GetParam().note});
}

// The method also serves as the name of the test case, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, HostMethods,
    testing::Values(MethodCase{"showFullAd", "Full-screen advert", "", false},
                    MethodCase{"AppLovin_FullAd", "AppLovin full-screen advert", "", false},
                    MethodCase{"showChartboost_FULLAD", "Chartboost advert", "", false},
                    MethodCase{"displayVideoAds", "Video advert", "", false},
                    MethodCase{"moreGames", "More games", "More games", true},
                    MethodCase{"rateUs", "Rate this game", "Rate this game", true},
                    MethodCase{"shareApp", "Share", "Share", true},
                    MethodCase{"game1_link", "Game link 1", "Game 1", true},
                    MethodCase{"game2_link", "Game link 2", "Game 2", true},
                    MethodCase{"game3_link", "Game link 3", "Game 3", true},
                    MethodCase{"game4_link", "Game link 4", "Game 4", true}),
    [](const auto& info) { return info.param.method; });

// The main menu asks for more games by itself a second after it opens: that is an advert, not
// a tap on a link out.
TEST_F(DesktopHostTest, MoreGamesAsksOnlyWhenATapAsksForIt) {
    DesktopHost host = make(HostMode::play);
    // No tap has been marked yet, so this stands for the menu's own call.
    call(host, "moreGames");
    EXPECT_TRUE(presenter.gates.empty());
    EXPECT_TRUE(presenter.toasts.empty());
    host.set_answering_tap(true);
    call(host, "moreGames");
    // The list holds exactly one entry, so the first call added none even late.
    EXPECT_EQ(presenter.gates, std::vector<std::string>{"More games"});
}

TEST_F(DesktopHostTest, WritesInTheGamesLanguageAsItChanges) {
    DesktopHost host = make(HostMode::play);
    std::string language = "fr";
    // The host is given a function, not a value, so assigning to the variable is enough to change
    // the language of the next call.
    host.set_language([&language] { return language; });
    call(host, "shareApp");
    EXPECT_EQ(presenter.gates.back(), "Partager");
    EXPECT_EQ(presenter.gate_language, "fr");
    language = "ja";
    // Leaving the game goes to ask_exit and not to the gate, so the text is checked in
    // exit_question.
    call(host, "extiDialog");
    EXPECT_EQ(presenter.exit_question, "Quilloraを終了しますか？");
    language = "ar";
    call(host, "game2_link");
    EXPECT_EQ(presenter.gates.back(), "لعبة 2");
}

// No photo leaves the game before a grown-up has answered: in play the delivery waits behind the
// gate and a failed or cancelled gate never runs it; a replay asks nothing.
TEST_F(DesktopHostTest, APhotoIsSharedOnlyPastTheGrownUpsQuestionInPlay) {
    DesktopHost play = make(HostMode::play);
    int delivered = 0;
    play.share_photo([&] { ++delivered; });
    EXPECT_EQ(presenter.gates, std::vector<std::string>{"Share"});
    EXPECT_EQ(delivered, 0);
    ASSERT_TRUE(presenter.pass);
    presenter.pass();
    EXPECT_EQ(delivered, 1);

    DesktopHost replay = make(HostMode::replay);
    replay.share_photo([&] { ++delivered; });
    // The replay host delivers without waiting: one delivery from play plus this one make two. The
    // single gate counted below is still the one from play.
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(presenter.gates.size(), 1u);

    // The folder value fills a mark in the photo_saved text. No language was set on this host, and
    // the note comes out in English.
    play.note_words("photo_saved", {{"folder", "/home/me/Pictures/Quillora"}});
    EXPECT_EQ(presenter.toasts.back(), "The photo is saved in /home/me/Pictures/Quillora");
}

TEST_F(DesktopHostTest, ExitDialogAsksInPlayAndOnlyShowsItsNoteInReplay) {
    DesktopHost play = make(HostMode::play);
    call(play, "extiDialog");
    EXPECT_EQ(presenter.exits, 1);
    EXPECT_TRUE(presenter.toasts.empty());

    DesktopHost replay = make(HostMode::replay);
    call(replay, "extiDialog");
    // Still the one exit asked by the play host; the replay host added none.
    EXPECT_EQ(presenter.exits, 1);
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{"Exit Quillora?"});
}

TEST_F(DesktopHostTest, LacksWhatTheRealHostWouldLack) {
    DesktopHost host = make(HostMode::replay);
    EXPECT_FALSE(host.find_static_method(kClass, "exitDialog", "()V"));  // only "extiDialog"
    // The signature is part of the lookup: the right name with the wrong return type is not found,
    // nor is the right method on another class.
    EXPECT_FALSE(host.find_static_method(kClass, "shareApp", "()F"));
    EXPECT_FALSE(host.find_static_method(kClass, "getScaleLevel", "()V"));
    EXPECT_FALSE(host.find_static_method("org/other/Activity", "shareApp", "()V"));
    // A lookup that fails leaves no trace in the record of calls.
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(DesktopHostTest, BannerScaleAnswersOneDuringTheFirstSecondThenTheScale) {
    DesktopHost host = make(HostMode::replay, 0.85f);
    // At 60 frames a second, 59/60 is the last frame before the change and 1.0 the first one after
    // it, so the two loops pin the border from both sides.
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
    // Three polls before the change and three after it, all recorded. They show no toast, unlike
    // the calls that carry a note.
    EXPECT_EQ(host.calls().size(), 6u);
    EXPECT_TRUE(presenter.toasts.empty());
}

TEST_F(DesktopHostTest, WithoutBannerScaleTheAnswerStaysOne) {
    DesktopHost host = make(HostMode::play);
    // Well past the first second, when a host with a banner would have changed its answer.
    now = 30;
    EXPECT_EQ(scale(host), 1.0f);
    EXPECT_FALSE(host.banner_shown());
}

// Without a banner the game asks for the scale every frame for as long as it runs.
TEST_F(DesktopHostTest, RecordOfCallsStaysBoundedUnderTheBannerPoll) {
    DesktopHost host = make(HostMode::play);
    // An hour of seconds would be slow, so 3600 polls stand for one minute at 60 frames a second.
    // The assertion stops at the first wrong answer.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ASSERT_EQ(scale(host), 1.0f);
    }
    call(host, "showFullAd");
    const std::vector<std::string> calls = host.calls();
    // The oldest calls are dropped, not the newest: the front is still a poll and the advert made
    // last is at the back.
    ASSERT_EQ(calls.size(), DesktopHost::kKeptCalls);
    EXPECT_EQ(calls.front(), "getScaleLevel");
    EXPECT_EQ(calls.back(), "showFullAd");
}

}  // namespace
}  // namespace desktop
