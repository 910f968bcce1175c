// A replay's commands played into the real game by the driver, with the host and the notes a
// replay shows (the presenter its shots draw from).
#include "shell/replay/replay_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/shared/desktop_services.h"
#include "engine/headless/headless.h"
#include "shell/replay/replay_presenter.h"

namespace desktop {
namespace {

class ReplayDriverTest : public testing::Test {
  protected:
    ReplayDriverTest()
        : trace_(discard_),
          services_(options(), err_, assets(), std::nullopt, random_, presenter_,
                    DesktopServicesOptions{.mode = HostMode::replay, .trace = &trace_}),
          session_(services_.services(sound_), assets()),
          driver_(session_, trace_, services_.host()) {
        session_.launch();
    }

    static Options options() {
        Options o;
        o.language = "en";
        return o;
    }
    static AssetSetup assets() { return AssetSetup{{QUILLORA_ASSETS_DIR}, {}}; }

    // Runs the script's commands; false at the first that fails.
    bool play(const std::string& text) {
        const ReplayScript script = parse_replay_script(text);
        EXPECT_FALSE(script.error) << script.error->message;
        for (const ReplayCommand& command : script.commands) {
            std::string error;
            if (driver_.run(command, error) == ReplayDriver::Outcome::failed) {
                ADD_FAILURE() << "line " << command.line << ": " << error;
                return false;
            }
        }
        return true;
    }

    std::ostringstream err_;
    std::ostringstream discard_;
    TraceWriter trace_;
    engine::headless::SeededRandom random_{1};
    engine::headless::RecordingSoundPlayer sound_;
    ReplayPresenter presenter_;
    DesktopServices services_;
    GameSession session_;
    ReplayDriver driver_;
};

struct LinkCase {
    const char* name;
    const char* button;  // on the main menu's settings panel
    const char* note;
};

class LinksOut : public ReplayDriverTest, public testing::WithParamInterface<LinkCase> {};

// A shot in a replay shows what the phone would do; more games said nothing, taken for the
// main menu's own call that no tap asks for.
TEST_P(LinksOut, ATapShowsItsNote) {
    ASSERT_TRUE(play("wait 11\ntap-image Setting-Button.png\nwait 1.5"));
    // The main menu's own more-games call, a second after it opened, is an advert.
    EXPECT_TRUE(presenter_.showing().empty());
    ASSERT_TRUE(play(std::string("tap-image ") + GetParam().button + "\nwait 0.5"));
    EXPECT_EQ(presenter_.showing(), std::vector<std::string>{GetParam().note});
}

INSTANTIATE_TEST_SUITE_P(Table, LinksOut,
                         testing::Values(LinkCase{"MoreGames", "More.png", "More games"},
                                         LinkCase{"Share", "main_Share-Button.png", "Share"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktop
