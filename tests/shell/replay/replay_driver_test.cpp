// A replay's commands played into the real game by the driver, with the host and the notes a
// replay shows (the presenter its shots draw from).
#include "shell/replay/replay_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/headless/headless.h"
#include "engine/stock/stock_services.h"
#include "game/state/globals.h"
#include "shell/host/host_words.h"
#include "shell/replay/replay_presenter.h"
#include "shell/session/console_log.h"

namespace desktop {
namespace {

class ReplayDriverTest : public testing::Test {
  protected:
    ReplayDriverTest()
        : trace_(discard_),
          log_(err_, false),
          host_(DesktopHostOptions{HostMode::replay, globals::AppActivityClassName, std::nullopt,
                                   engine::AssetRoots(assets().roots)},
                presenter_, log_),
          session_(engine::Services{&sound_, &store_, &host_, &log_, &random_, &device_, &text_},
                   assets()),
          driver_(session_, trace_, host_) {
        host_.set_clock(replay_clock);
        host_.set_language(game_language);
        session_.launch();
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
    ConsoleLog log_;
    engine::SeededRandom random_{1};
    engine::headless::RecordingSoundPlayer sound_;
    engine::MemoryStore store_;
    engine::FixedDevice device_{"en"};
    engine::headless::EstimatingTextMeasurer text_;
    ReplayPresenter presenter_;
    DesktopHost host_;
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
