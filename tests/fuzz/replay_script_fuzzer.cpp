// The replay script parser: never crashes; a bad script is named by line with a message and
// gives no commands; every command of a good one is within the limits, and the good script
// written back line by line by the script writer reads as the same commands (a together block
// only parses whole, so the script goes back as one).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/replay/replay_script.h"
#include "shell/replay/replay_script_format.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool within_limits(const desktop::ReplayCommand& c) {
    const auto in_range = [](engine::Vec2 p) {
        return std::abs(p.x) <= desktop::kMaxCoordinate && std::abs(p.y) <= desktop::kMaxCoordinate;
    };
    return c.frames >= 0 && c.frames <= desktop::kMaxFrames && c.steps >= 0 &&
           c.steps <= desktop::kMaxDragSteps && in_range(c.from) && in_range(c.to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const desktop::ReplayScript script = desktop::parse_replay_script(text);
    if (script.error) {
        FUZZ_CHECK(script.commands.empty(), "%zu commands", script.commands.size());
        FUZZ_CHECK(!script.error->message.empty(), "line %d", script.error->line);
        FUZZ_CHECK(
            script.error->line >= 0 && static_cast<std::size_t>(script.error->line) <= size + 1,
            "line %d", script.error->line);
        return 0;
    }
    int previous_line = 0;
    std::string written;
    for (const desktop::ReplayCommand& command : script.commands) {
        FUZZ_CHECK(command.line > previous_line, "line %d", command.line);
        previous_line = command.line;
        FUZZ_CHECK(within_limits(command), "line %d", command.line);
        written += desktop::format_replay_command(command);
        written += '\n';
    }
    const desktop::ReplayScript again = desktop::parse_replay_script(written);
    FUZZ_CHECK(!again.error && again.commands.size() == script.commands.size(), "'%s'",
               written.c_str());
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        desktop::ReplayCommand expected = script.commands[i];
        expected.line = static_cast<int>(i) + 1;
        FUZZ_CHECK(again.commands[i] == expected, "line %zu of '%s'", i + 1, written.c_str());
    }
    return 0;
}
