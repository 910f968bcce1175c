/*
 * Checks parse_replay_script from three sides: single lines against the exact command they give,
 * faulty scripts against the line number and part of the message, and randomly damaged scripts
 * against the parser's limits. Small builders fill in the expected ReplayCommand by hand, so a
 * table row can be compared as a whole value. A script that fails carries an error and no
 * commands, so the tests look at the error first and only then index the commands.
 */
#include "shell/replay/replay_script.h"

#include <gtest/gtest.h>

#include <random>

#include "support/param_name.h"

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

// Fields not set here keep what default construction gives them. The builders below add only the
// fields their kind of command uses, so a row states nothing about the rest.
ReplayCommand command(Kind kind, int line) {
    ReplayCommand c;
    c.kind = kind;
    c.line = line;
    return c;
}

struct GoodCase {
    std::string line;
    ReplayCommand expected;
};

// The line is 1 here and in the builders below because each good row is a script of a single line.
// A test with longer scripts has to set the line itself.
ReplayCommand with_frames(Kind kind, int frames) {
    ReplayCommand c = command(kind, 1);
    c.frames = frames;
    return c;
}

// A command with a single point keeps it in from; to is left at its default. The drag builder
// starts from this one and then adds the end point and the steps.
ReplayCommand at(Kind kind, float x, float y) {
    ReplayCommand c = command(kind, 1);
    c.from = {x, y};
    return c;
}

ReplayCommand named(Kind kind, std::string name) {
    ReplayCommand c = command(kind, 1);
    c.name = std::move(name);
    return c;
}

// The kind is a parameter because a slide carries the same two points and step count as a drag;
// the slide test passes Kind::slide.
ReplayCommand drag(float x1, float y1, float x2, float y2, int steps, Kind kind = Kind::drag) {
    ReplayCommand c = at(kind, x1, y1);
    c.to = {x2, y2};
    c.steps = steps;
    return c;
}

class GoodLines : public testing::TestWithParam<GoodCase> {};

// Both checks before the comparison are ASSERTs, which stop the test, so commands[0] is never read
// from an empty list.
TEST_P(GoodLines, ParseToTheCommand) {
    const ReplayScript script = parse_replay_script(GetParam().line);
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0], GetParam().expected);
}

// Seconds become frames at 60 a second, rounded to the nearest: 10.25 gives 615, and 0.01 gives
// 0.6, which rounds up to 1. The other rows pin down how a line is split: spaces and tabs around
// words, a trailing carriage return and a trailing comment are dropped, while a '#' or a space
// inside quotes belongs to the name.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    testing::Values(
        GoodCase{"wait 1", with_frames(Kind::wait, 60)},
        GoodCase{"wait 0.5", with_frames(Kind::wait, 30)},
        GoodCase{"wait 0.01", with_frames(Kind::wait, 1)},  // nearest frame
        GoodCase{"wait 0", with_frames(Kind::wait, 0)},
        GoodCase{"wait 10.25", with_frames(Kind::wait, 615)},
        GoodCase{"frames 7", with_frames(Kind::frames, 7)},
        GoodCase{"tap 384 512", at(Kind::tap, 384, 512)},
        GoodCase{"  down\t-10.5 +20  ", at(Kind::down, -10.5f, 20)},
        GoodCase{"move 1e2 2", at(Kind::move, 100, 2)},
        GoodCase{"up 0 0 # lift the finger", at(Kind::up, 0, 0)},
        GoodCase{"drag 100 200 300 400 10", drag(100, 200, 300, 400, 10)},
        GoodCase{"tap-image Play-Button.png", named(Kind::tap_image, "Play-Button.png")},
        GoodCase{"tap-image \"Lence 1_Penal.png\"", named(Kind::tap_image, "Lence 1_Penal.png")},
        GoodCase{"tap-image \"#1.png\"", named(Kind::tap_image, "#1.png")},
        GoodCase{"key back", command(Kind::key_back, 1)},
        GoodCase{"background", command(Kind::background, 1)},
        GoodCase{"foreground\r", command(Kind::foreground, 1)},
        GoodCase{"shot main_menu", named(Kind::shot, "main_menu")},
        GoodCase{"shot hub.png", named(Kind::shot, "hub.png")},
        GoodCase{"nodes", command(Kind::nodes, 1)}),
    [](const auto& info) { return param_name(info.index, info.param.line); });

// Comments and blank lines give no command but still count as lines, so an error or a trace can
// point at the line as an editor shows it.
TEST(ReplayScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    // By line: 1 comment, 2 empty, 3 spaces only, 4 wait, 5 comment, 6 tap, 7 nodes. The last line
    // has no newline after it and must still be read.
    const ReplayScript script =
        parse_replay_script("# a tour\n\n   \nwait 1\r\n  # indented comment\ntap 1 2\nnodes");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[1].line, 6);
    EXPECT_EQ(script.commands[2].line, 7);
}

// A slide moves the finger of the down before it, through holds and pauses, until it lifts.
TEST(ReplayScript, SlideMovesTheTouchADownBegan) {
    // The frames command between the two slides must not end the touch, or the second slide would
    // be refused for want of a down.
    const ReplayScript script =
        parse_replay_script("down 1 2\nslide 1 2 3 4 5\nframes 3\nslide 3 4 1 2 1\nup 1 2");
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.commands.size(), 5u);
    ReplayCommand expected = drag(1, 2, 3, 4, 5, Kind::slide);
    expected.line = 2;
    EXPECT_EQ(script.commands[1], expected);
    EXPECT_EQ(script.commands[3].kind, Kind::slide);
}

// The markers stay in the list as commands of their own, so whoever walks the commands can see
// where a block starts and stops. An empty block is allowed, and a wait is accepted again once the
// block has ended.
TEST(ReplayScript, TogetherBlockHoldsTapsTouchesAndKeys) {
    const ReplayScript script = parse_replay_script(
        "together\n  tap 1 2\n  down 3 4\n  move 5 6\n  up 7 8\n  tap-image Next.png\n"
        "  key back\nend\ntogether\nend\nwait 1");
    ASSERT_FALSE(script.error) << script.error->message;
    std::vector<Kind> kinds;
    for (const ReplayCommand& c : script.commands) {
        kinds.push_back(c.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::together, Kind::tap, Kind::down, Kind::move, Kind::up,
                                        Kind::tap_image, Kind::key_back, Kind::end, Kind::together,
                                        Kind::end, Kind::wait}));
}

struct BadCase {
    std::string script;
    // Counted from 1; 0 means that the script as a whole was refused, as in the row for one that
    // is too large.
    int line;
    std::string message;  // part of the message
};

class BadLines : public testing::TestWithParam<BadCase> {};

// Commands read before the bad line are thrown away too: "wait 1" followed by "jump 3" leaves an
// empty list, so half a script can never be played.
TEST_P(BadLines, NameTheFirstBadLineAndKeepNoCommands) {
    const ReplayScript script = parse_replay_script(GetParam().script);
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, GetParam().line);
    // Looks for a part of the message, so the wording around it may change without touching the
    // table.
    EXPECT_NE(script.error->message.find(GetParam().message), std::string::npos)
        << script.error->message;
    EXPECT_TRUE(script.commands.empty());
}

// The slide rows show what ends a touch: up, tap, drag and tap-image each leave a later slide
// without its down. A block that is never closed is reported at the line of its together, not at
// the end of the script. The NUL row passes its length, 14, because a string built from the bare
// literal would stop at the NUL and lose the rest.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    testing::Values(
        BadCase{"wait 1\njump 3", 2, "unknown command 'jump'"},
        BadCase{"wait", 1, "expected 'wait SECONDS'"},
        BadCase{"wait 1 2", 1, "expected 'wait SECONDS'"},
        BadCase{"wait one", 1, "bad number 'one'"},
        BadCase{"wait -1", 1, "wait wants 0 to 3600 seconds"},
        BadCase{"wait 1e9", 1, "wait wants 0 to 3600 seconds"},
        BadCase{"wait nan", 1, "bad number 'nan'"}, BadCase{"wait inf", 1, "bad number 'inf'"},
        BadCase{"frames 1.5", 1, "whole number"}, BadCase{"frames -1", 1, "whole number"},
        BadCase{"frames 999999999", 1, "whole number"},
        BadCase{"\n\ntap 10", 3, "expected 'tap X Y'"}, BadCase{"tap 10 y", 1, "bad number 'y'"},
        BadCase{"tap 10 20x", 1, "bad number '20x'"},
        BadCase{"tap 1e30 0", 1, "point out of range"},
        BadCase{"drag 0 0 1 1", 1, "expected 'drag X1 Y1 X2 Y2 STEPS'"},
        BadCase{"drag 0 0 1 1 0", 1, "at least 1 step"},
        BadCase{"down 0 0\nslide 0 0 1 1 0", 2, "slide wants at least 1 step"},
        BadCase{"slide 0 0 1 1 2", 1, "'slide' without a 'down' before it"},
        BadCase{"wait 1\n\nslide 0 0 1 1 2\ndown 0 0", 3, "'slide' without a 'down'"},
        BadCase{"down 0 0\nup 1 1\nslide 0 0 1 1 2", 3, "'slide' without a 'down'"},
        BadCase{"down 0 0\ntap 1 1\nslide 1 1 2 2 2", 3, "'slide' without a 'down'"},
        BadCase{"down 0 0\ndrag 0 0 1 1 2\nslide 1 1 2 2 2", 3, "'slide' without a 'down'"},
        BadCase{"down 0 0\ntap-image a.png\nslide 1 1 2 2 2", 3, "'slide' without a 'down'"},
        BadCase{"slide 0 0 1", 1, "expected 'slide X1 Y1 X2 Y2 STEPS'"},
        BadCase{"drag 0 0 1 1 100000", 1, "whole number"},
        BadCase{"tap-image", 1, "expected 'tap-image NAME'"},
        BadCase{"tap-image \"\"", 1, "wants an image name"},
        BadCase{"tap-image \"Play.png", 1, "not closed"},
        BadCase{"tap-image a\"b", 1, "quote in the middle"},
        BadCase{"tap-image \"a\"b", 1, "followed by a space"},
        BadCase{"key home", 1, "unknown key 'home'"}, BadCase{"nodes now", 1, "expected 'nodes'"},
        BadCase{"shot ../escape", 1, "plain file name"},
        BadCase{"shot sub/dir", 1, "plain file name"}, BadCase{"shot ..", 1, "plain file name"},
        BadCase{"shot .", 1, "plain file name"}, BadCase{"shot a\\b", 1, "plain file name"},
        BadCase{"shot \"a\x01\"", 1, "plain file name"},
        BadCase{"wait 1\nwait 2\nwait x\nbogus", 3, "bad number"},
        BadCase{"tap 1 2\nend", 2, "'end' without a 'together'"},
        BadCase{"together\ntap 1 2\nend\nend", 4, "'end' without a 'together'"},
        BadCase{"together\ntogether\nend", 2, "do not nest"},
        BadCase{"together\ntap 1 2\nwait 1\nend", 3, "only taps, touches and keys"},
        BadCase{"together\ndrag 0 0 1 1 2\nend", 2, "only taps, touches and keys"},
        BadCase{"together\nshot x\nend", 2, "only taps, touches and keys"},
        BadCase{"together\nbackground\nend", 2, "only taps, touches and keys"},
        BadCase{"wait 1\ntogether\ntap 1 2", 2, "not closed with 'end'"},
        BadCase{"together now\nend", 1, "expected 'together'"},
        BadCase{std::string("wait 1\nwa\0it 1", 14), 2, "NUL"},
        BadCase{"wait 1\n" + std::string(5000, 'a'), 2, "longer than"},
        BadCase{std::string(kMaxScriptBytes + 1, '#'), 0, "larger than"}),
    [](const auto& info) { return param_name(info.index, info.param.script); });

// The parser is fed untrusted files: random bytes and mangled good scripts must give a result
// or an error, never a crash, and every command must stay within the limits.
TEST(ReplayScript, RandomInputStaysBounded) {
    const std::string good =
        "wait 1\ntap 384 512\ndrag 1 2 3 4 5\ntap-image \"a b.png\"\nshot x\nkey back\nnodes\n";
    // The fixed seed makes every run try the same 3000 texts, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        // One to eight bytes are overwritten. The same place may be hit twice, and a newline may
        // be lost or gained, which joins or splits lines.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            text[random() % text.size()] = static_cast<char>(random() % 256);
        }
        // Every third round also cuts the text to between 0 and size - 1 bytes, so it always loses
        // at least its last byte and often ends in the middle of a command.
        if (round % 3 == 0) {
            text.resize(random() % text.size());
        }
        const ReplayScript script = parse_replay_script(text);
        if (script.error) {
            EXPECT_TRUE(script.commands.empty());
        }
        // Runs only for scripts that parsed, since the check above wants an empty list beside an
        // error.
        for (const ReplayCommand& c : script.commands) {
            EXPECT_LE(c.frames, kMaxFrames);
            EXPECT_LE(c.steps, kMaxDragSteps);
            EXPECT_LE(std::abs(c.from.x), kMaxCoordinate);
            EXPECT_LE(std::abs(c.to.y), kMaxCoordinate);
            // Overwritten bytes can put a slash or a control character into the name, so a shot
            // that still parses must have kept the rule for plain names.
            if (c.kind == Kind::shot) {
                EXPECT_TRUE(is_plain_file_name(c.name));
            }
        }
    }
}

}  // namespace
}  // namespace desktop
