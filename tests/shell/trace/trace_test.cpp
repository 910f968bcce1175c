/*
 * Checks that the tracing wrappers write one JSON line for each service call and still hand the
 * call on to the service they wrap. The sound, store, host and log wrappers share one writer, so
 * their lines land in a single text in call order; the test compares that text, then looks at what
 * reached the wrapped services.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/headless/headless.h"
#include "engine/stock/stock_services.h"
#include "shell/trace/trace_writer.h"
#include "shell/trace/tracing_services.h"

namespace desktop {
namespace {

// A final newline adds no empty entry, but a blank line inside the text is kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class TraceTest : public testing::Test {
  protected:
    TraceTest() : trace(out) {
        // Reads `now` afresh whenever the clock is asked, so a test moves time by assigning to it.
        trace.set_clock([this] { return now; });
    }

    // Must stay declared before `trace`, which is constructed from it: members are initialised in
    // declaration order.
    std::ostringstream out;
    TraceWriter trace;
    double now = 0;
};

TEST_F(TraceTest, ServicesWriteOneLinePerCallAndPassItOn) {
    engine::headless::RecordingSoundPlayer sound_inner;
    engine::MemoryStore store_inner;
    engine::headless::ScriptedHost host_inner;
    engine::headless::LogCapture log_inner;
    TracingSoundPlayer sound(sound_inner, trace);
    TracingStore store(store_inner, trace);
    TracingHost host(host_inner, trace);
    TracingLogSink log(log_inner, trace);

    sound.play_background_music("celebrity_mainsound.mp3", true);
    now = 0.5;
    // Sets the music volume alone, yet the line expected for it also carries the effects volume,
    // 1.
    sound.set_background_music_volume(0.5f);
    sound.play_effect("level_viewtap.mp3", false);
    sound.stop_all_effects();
    sound.play_voice("giggle");
    store.set_int("temp2", 1);
    (void)host.find_static_method("org/quillora/game/AppActivity", "shareApp", "()V");
    (void)host.find_static_method("org/quillora/game/AppActivity", "noSuchMethod", "()V");
    log.write(engine::LogLevel::debug, "quillora", "x= 1.000000  y = \"2\"");

    EXPECT_EQ(
        lines_of(out.str()),
        (std::vector<std::string>{
            R"({"t":0,"type":"music","file":"celebrity_mainsound.mp3","loop":true})",
            R"({"t":0.5,"type":"volume","music":0.5,"effects":1})",
            R"({"t":0.5,"type":"sound","file":"level_viewtap.mp3","loop":false})",
            R"({"t":0.5,"type":"stop_effects"})",
            // The heroine's voice is a line of its own, never a "sound".
            R"({"t":0.5,"type":"voice","name":"giggle"})",
            R"({"t":0.5,"type":"store","key":"temp2","value":1})",
            R"({"t":0.5,"type":"host","method":"shareApp","found":true})",
            R"({"t":0.5,"type":"host","method":"noSuchMethod","found":false})",
            R"({"t":0.5,"type":"log","text":"x= 1.000000  y = \"2\"","level":"debug","tag":"quillora"})",
        }));
    EXPECT_EQ(sound_inner.calls().size(), 5u);
    EXPECT_EQ(sound_inner.effects(), std::vector<std::string>{"level_viewtap.mp3"});
    EXPECT_EQ(store_inner.get_int("temp2"), 1);
    // The lookup that found nothing counts too: it was still passed on.
    EXPECT_EQ(host_inner.calls().size(), 2u);
    EXPECT_TRUE(log_inner.contains("x= 1.000000  y = \"2\""));
}

}  // namespace
}  // namespace desktop
