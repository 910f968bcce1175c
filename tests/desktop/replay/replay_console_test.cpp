// A replay's console with --verbose: the repeated lines folded, the trace keeping every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desktop/replay/replay_runner.h"
#include "shell/session/options.h"
#include "shell/session/temp_dir.h"

namespace desktop {
namespace {

std::vector<std::string> console_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The hub with --verbose writes the same lines every frame: the console folds them, the trace
// keeps every one.
TEST(ConsoleLog, ReplayOnTheHubFoldsTheConsoleAndTheTraceKeepsEveryLine) {
    std::string error;
    auto dir = TempDir::create("quillora-console-test", error);
    ASSERT_TRUE(dir) << error;
    const std::filesystem::path script = dir->path() / "hub.replay";
    const std::filesystem::path trace = dir->path() / "trace.jsonl";
    std::ofstream(script) << "wait 11\ntap-image Play-Button.png\nwait 20\n";
    const std::string trace_option = "--trace=" + trace.string();
    const std::string data_option = "--data-dir=" + (dir->path() / "data").string();
    const ParsedOptions parsed =
        parse_options({"replay", script.c_str(), trace_option, data_option, "--verbose"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream err;
    ASSERT_EQ(run_replay(parsed.options, err), 0) << err.str();

    const auto count = [](const std::vector<std::string>& lines, std::string_view text) {
        return std::count_if(lines.begin(), lines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    std::vector<std::string> traced;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        traced.push_back(line);
    }
    const std::vector<std::string> shown = console_lines(err.str());
    // 20 s on the hub at 60 frames a second, the same three lines in each; a few dozen lines shown,
    // a count every five seconds.
    EXPECT_GT(count(traced, "Get Scale Height"), 1200);
    EXPECT_LT(shown.size(), 60u) << err.str();
    EXPECT_GE(count(shown, "(repeated 300 times)"), 3) << err.str();
}

}  // namespace
}  // namespace desktop
