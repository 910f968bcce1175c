/*
 * Feeds lines to a ConsoleLog that prints into a string stream, then compares the printed lines
 * with the expected ones. The clock is handed in as a function, so the tests decide how much time
 * passes between lines. The log must be destroyed before the output is read, because the last
 * count and any lines still held back come out only then.
 */
#include "shell/session/console_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/param_name.h"

namespace desktop {
namespace {

// Lines separated by '|'.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Without a further bar, find gives npos and the min turns it into the length, so the last
        // line is taken whole.
        const std::size_t bar = std::min(text.find('|'), text.size());
        lines.emplace_back(text.substr(0, bar));
        // The min matters for the last line, where bar + 1 is one past the end and remove_prefix
        // may not go beyond the size.
        text.remove_prefix(std::min(bar + 1, text.size()));
    }
    return lines;
}

// Joins the copies with bars and puts none at the ends: times("A|B", 2) gives "A|B|A|B".
std::string times(std::string_view group, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (text.empty() ? "" : "|") + std::string(group);
    }
    return text;
}

std::vector<std::string> console_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct FoldCase {
    std::string name;
    // Written as debug lines of tag "g", one a second.
    std::string written;
    // "g: " is put before each line but the counts.
    std::string shown;
};

class ConsoleFolding : public testing::TestWithParam<FoldCase> {};

TEST_P(ConsoleFolding, ShowsEachRepetitionOnceThenItsCount) {
    std::ostringstream out;
    {
        // Declared before the log so that it outlives it: the log's clock reads this variable by
        // reference, possibly even while the log is being destroyed.
        double now = 0;
        ConsoleLog log(out, true, [&now] { return now; });
        for (const std::string& line : split(GetParam().written)) {
            log.write(engine::LogLevel::debug, "g", line);
            now += 1;
        }
    }
    // Counts are printed without a tag, so only the other lines get the prefix.
    std::vector<std::string> expected = split(GetParam().shown);
    for (std::string& line : expected) {
        if (!line.starts_with("(repeated")) {
            line = "g: " + line;
        }
    }
    EXPECT_EQ(console_lines(out.str()), expected);
}

// Thirteen lines at seconds 0 to 12 are one shown line and 12 repetitions, counted as 6 for
// seconds 1 to 6, 5 for seconds 7 to 11 and 1 at the end. In the group broken off halfway, the
// fourth A and B are held back as a possible repetition and printed once D proves otherwise. Eight
// lines is the longest group that folds.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ConsoleFolding,
    testing::Values(
        FoldCase{"different lines all show", "A|B|C", "A|B|C"},
        FoldCase{"a line again and again shows once, then its count at the end", times("A", 4),
                 "A|(repeated 3 times)"},
        FoldCase{"the count shows every five seconds", times("A", 13),
                 "A|(repeated 6 times)|(repeated 5 times)|(repeated 1 time)"},
        FoldCase{"the hub's three lines every frame fold as one group",
                 times("4.1|Get Scale Height 1.000000|continues call= 1.000000", 3),
                 "4.1|Get Scale Height 1.000000|continues call= 1.000000|(repeated 2 times)"},
        FoldCase{"two lines taking turns fold as a pair", times("A|B", 3),
                 "A|B|(repeated 2 times)"},
        FoldCase{"a new line stands out after the count and the repetition starts over",
                 times("A", 4) + "|B|" + times("A", 3),
                 "A|(repeated 3 times)|B|A|(repeated 2 times)"},
        FoldCase{"a group broken off halfway shows its lines before the new one",
                 times("A|B|C", 3) + "|A|B|D", "A|B|C|(repeated 2 times)|A|B|D"},
        FoldCase{"a group may hold the same line twice", times("A|B|A|C", 3),
                 "A|B|A|C|(repeated 2 times)"},
        FoldCase{"a line back once among others is not held back", "A|B|C|D|A|E", "A|B|C|D|A|E"},
        FoldCase{"lines held back for a group that never completes show at the end", "A|B|C|A|B",
                 "A|B|C|A|B"},
        FoldCase{"a group of eight lines folds", times("1|2|3|4|5|6|7|8", 2),
                 "1|2|3|4|5|6|7|8|(repeated 1 time)"},
        FoldCase{"a group of nine lines is too long to fold", times("1|2|3|4|5|6|7|8|9", 2),
                 times("1|2|3|4|5|6|7|8|9", 2)}),
    [](const auto& info) { return param_name(info.index, info.param.name); });

TEST(ConsoleLog, DebugLinesOnlyWhenVerboseAndWarningsFoldToo) {
    std::ostringstream out;
    {
        // The clock stands still, so the count can't be due to time; the error line arriving
        // brings it out.
        ConsoleLog log(out, false, [] { return 0.0; });
        for (int i = 0; i < 3; ++i) {
            log.write(engine::LogLevel::warning, "game", "missing image.png");
            // Must be dropped before folding. If it counted as a line, the warnings would no
            // longer follow one another directly.
            log.write(engine::LogLevel::debug, "game", "4.1");
        }
        log.write(engine::LogLevel::error, "game", "store not saved");
        // Info is left out as well when the log isn't verbose, so the expected output ends with
        // the error.
        log.write(engine::LogLevel::info, "desktop", "frame time");
    }
    EXPECT_EQ(console_lines(out.str()),
              (std::vector<std::string>{"warning: missing image.png", "(repeated 2 times)",
                                        "error: store not saved"}));
}

}  // namespace
}  // namespace desktop
