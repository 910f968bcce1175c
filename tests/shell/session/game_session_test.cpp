#include "shell/session/game_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/headless/headless.h"
#include "engine/stock/stock_services.h"
#include "game/state/keys.h"
#include "shell/host/host_words.h"

namespace desktop {
namespace {

// At launch the game puts its stored language choice in force, else the device's language;
// the drawn words follow it, and so does the host, which reads it there.
TEST(GameSessionWords, FollowTheLanguageTheGamePutsInForceAtLaunch) {
    struct Case {
        std::optional<int> stored;
        std::string language;
        std::string close;
    };
    const Case cases[] = {{std::nullopt, "fr", "Fermer"},
                          {8, "ja", "閉じる"},
                          {1, "ar", "إغلاق"},
                          {12, "fr", "Fermer"}};
    for (const Case& c : cases) {
        engine::headless::RecordingSoundPlayer sound;
        engine::MemoryStore store;
        engine::headless::ScriptedHost host;
        engine::headless::LogCapture log;
        engine::SeededRandom random{1};
        engine::FixedDevice device{"fr"};
        engine::headless::EstimatingTextMeasurer text;
        if (c.stored) {
            store.set_int(keys::set_language, *c.stored);
        }
        GameSession session({&sound, &store, &host, &log, &random, &device, &text},
                            AssetSetup{{QUILLORA_ASSETS_DIR}, {}});
        session.launch();
        engine::Engine& engine = session.engine();
        EXPECT_EQ(engine.words().text("close_button"), c.close) << c.language;
        EXPECT_EQ(engine.textures().get("Setting_close.png").look.label, c.close) << c.language;
        EXPECT_EQ(game_language(), c.language);
    }
    EXPECT_EQ(game_language(), "en");  // no engine runs
}

}  // namespace
}  // namespace desktop
