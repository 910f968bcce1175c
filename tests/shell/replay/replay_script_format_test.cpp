/*
 * Checks that a replay command written as text parses back to an equal command. Small builders
 * fill in just the fields a kind uses and leave the rest at their defaults, so the comparison also
 * catches a parser that sets a field it should not. Commands that depend on the lines around them,
 * a slide and a block, are read back inside a longer script.
 */
#include "shell/replay/replay_script_format.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "support/param_name.h"

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

ReplayCommand make(Kind kind) {
    ReplayCommand c;
    c.kind = kind;
    // The line takes part in the comparison, and a script of one line numbers it 1.
    c.line = 1;
    return c;
}

ReplayCommand with_frames(Kind kind, int frames) {
    ReplayCommand c = make(kind);
    c.frames = frames;
    return c;
}

ReplayCommand at(Kind kind, engine::Vec2 p) {
    ReplayCommand c = make(kind);
    c.from = p;
    return c;
}

ReplayCommand named(Kind kind, std::string name) {
    ReplayCommand c = make(kind);
    c.name = std::move(name);
    return c;
}

// A slide carries the same fields as a drag, so it is built here with another kind.
ReplayCommand drag(engine::Vec2 from, engine::Vec2 to, int steps, Kind kind = Kind::drag) {
    ReplayCommand c = at(kind, from);
    c.to = to;
    c.steps = steps;
    return c;
}

ReplayCommand parse_one(const std::string& line) {
    const ReplayScript script = parse_replay_script(line);
    EXPECT_FALSE(script.error) << line << ": " << script.error->message;
    EXPECT_EQ(script.commands.size(), 1u) << line;
    // With nothing parsed a blank command is returned, so the test fails on the comparison and
    // does not index an empty list.
    return script.commands.empty() ? ReplayCommand{} : script.commands[0];
}

// The script word of each kind, in the order of ReplayCommand::Kind.
constexpr std::array<std::string_view, 16> kWords{
    "wait",      "frames",   "tap",        "down",       "move", "up",    "drag",     "slide",
    "tap-image", "key back", "background", "foreground", "shot", "nodes", "together", "end"};

class FormattedCommand : public testing::TestWithParam<ReplayCommand> {};

TEST_P(FormattedCommand, ParsesBackToItself) {
    const std::string line = format_replay_command(GetParam());
    if (GetParam().kind != Kind::slide) {
        EXPECT_EQ(parse_one(line), GetParam()) << line;
        return;
    }
    // A slide stands only after the down of its touch.
    const ReplayScript script = parse_replay_script("down 0 0\n" + line);
    ASSERT_FALSE(script.error) << line << ": " << script.error->message;
    ASSERT_EQ(script.commands.size(), 2u);
    ReplayCommand expected = GetParam();
    expected.line = 2;
    EXPECT_EQ(script.commands[1], expected) << line;
}

// The rows sit at the edges: no frames, the largest counts and coordinates, and names with a
// space, a hash or a bare carriage return, which must not end the name or the line.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FormattedCommand,
    testing::Values(with_frames(Kind::frames, 0), with_frames(Kind::frames, kMaxFrames),
                    with_frames(Kind::wait, 1), with_frames(Kind::wait, 61),
                    with_frames(Kind::wait, kMaxFrames), at(Kind::tap, {384, 512}),
                    at(Kind::down, {0.1f, -3.75f}), at(Kind::move, {767, 1023}),
                    at(Kind::up, {-kMaxCoordinate, kMaxCoordinate}),
                    drag({10, 20}, {700.5f, 1e-3f}, kMaxDragSteps),
                    drag({-1.5f, 0}, {3, 4}, 1, Kind::slide), named(Kind::tap_image, "Level-1.png"),
                    named(Kind::tap_image, "Lence 3_Penal.png"), named(Kind::shot, "menu"),
                    named(Kind::shot, "after #2"), named(Kind::tap_image, "carriage\rreturn"),
                    make(Kind::key_back), make(Kind::background), make(Kind::foreground),
                    make(Kind::nodes)),
    [](const auto& info) {
        // The kind is used as an index, so a kind added to the enum needs its word at the same
        // place.
        const std::string_view word = kWords.at(static_cast<std::size_t>(info.param.kind));
        return param_name(info.index, std::string(word) + " " + info.param.name);
    });

// A block only parses whole, so it is written and read back as a script.
TEST(FormattedCommand, TogetherBlockReadsBackAsTheSameCommands) {
    std::vector<ReplayCommand> block = {make(Kind::together), at(Kind::tap, {384, 512}),
                                        make(Kind::key_back), named(Kind::tap_image, "Next.png"),
                                        make(Kind::end)};
    std::string text;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // Numbered as the parser will count them, from 1 for together to 5 for end.
        block[i].line = static_cast<int>(i) + 1;
        text += format_replay_command(block[i]) + "\n";
    }
    const ReplayScript script = parse_replay_script(text);
    ASSERT_FALSE(script.error) << text << script.error->message;
    EXPECT_EQ(script.commands, block) << text;
}

TEST(FormattedCommand, RandomPointsKeepEveryBitOfTheirFloats) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f);
    for (int i = 0; i < 2000; ++i) {
        const ReplayCommand c = drag({coordinate(rng), coordinate(rng)},
                                     {coordinate(rng), coordinate(rng)}, 1 + i % 40);
        const std::string line = format_replay_command(c);
        // The floats are compared exactly, so the text must carry enough digits, up to nine for
        // some values. The first mismatch ends the test and shows its line.
        ASSERT_EQ(parse_one(line), c) << line;
    }
}

}  // namespace
}  // namespace desktop
