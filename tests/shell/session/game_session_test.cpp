#include "shell/session/game_session.h"

#include <gtest/gtest.h>

#include "engine/headless/headless.h"
#include "engine/stock/stock_services.h"
#include "game/state/keys.h"

namespace desktop {
namespace {

// The drawn words follow the game's stored language choice, else the device's language, the
// same way the host's words do.
TEST(GameSessionWords, FollowTheStoredChoiceElseTheDevice) {
    engine::headless::RecordingSoundPlayer sound;
    engine::MemoryStore store;
    engine::headless::ScriptedHost host;
    engine::headless::LogCapture log;
    engine::SeededRandom random{1};
    engine::FixedDevice device{"fr"};
    engine::headless::EstimatingTextMeasurer text;
    GameSession session({&sound, &store, &host, &log, &random, &device, &text},
                        AssetSetup{{QUILLORA_ASSETS_DIR}, {}});
    engine::Engine& engine = session.engine();

    EXPECT_EQ(engine.words().text("close_button"), "Fermer");
    store.set_int(keys::set_language, 8);
    EXPECT_EQ(engine.words().text("close_button"), "閉じる");
    EXPECT_EQ(engine.textures().get("Setting_close.png").look.label, "閉じる");
    store.set_int(keys::set_language, 1);
    EXPECT_EQ(engine.textures().get("Setting_close.png").look.label, "إغلاق");
}

}  // namespace
}  // namespace desktop
