/*
 * Writes a command as one line in the script's own syntax. Coordinates get their shortest exact
 * text, names are quoted only when they need it, and a wait is turned from frames back into
 * seconds.
 */
#include "shell/replay/replay_script_format.h"

#include <charconv>
#include <cstdio>

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

// The shortest text that reads back as the same float.
std::string number(float value) {
    char text[32];
    // The buffer has room for the shortest form of any float, so the conversion cannot run out of
    // space.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string point(engine::Vec2 p) {
    return number(p.x) + " " + number(p.y);
}

// Quoted when it holds what would end or comment out a bare word.
std::string name(const std::string& text) {
    return text.find_first_of(" \t\r#") == std::string::npos ? text : "\"" + text + "\"";
}

std::string seconds(int frames) {
    char text[40];
    // 17 significant digits keep the double exact, so parsing the text rounds back to the same
    // count: 30 frames are written as 0.5, which gives 30 again.
    std::snprintf(text, sizeof text, "%.17g", frames * kReplayFrameInterval);
    return text;
}

}  // namespace

std::string format_replay_command(const ReplayCommand& command) {
    switch (command.kind) {
        case Kind::wait:
            return "wait " + seconds(command.frames);
        case Kind::frames:
            return "frames " + std::to_string(command.frames);
        case Kind::tap:
            return "tap " + point(command.from);
        case Kind::down:
            return "down " + point(command.from);
        case Kind::move:
            return "move " + point(command.from);
        case Kind::up:
            return "up " + point(command.from);
        case Kind::drag:
        case Kind::slide:
            return (command.kind == Kind::drag ? "drag " : "slide ") + point(command.from) + " " +
                   point(command.to) + " " + std::to_string(command.steps);
        case Kind::tap_image:
            return "tap-image " + name(command.name);
        case Kind::key_back:
            return "key back";
        case Kind::background:
            return "background";
        case Kind::foreground:
            return "foreground";
        case Kind::shot:
            return "shot " + name(command.name);
        case Kind::nodes:
            return "nodes";
        case Kind::together:
            return "together";
        case Kind::end:
            return "end";
    }
    // Reached only for a value outside the enum; without a default case, a compiler can warn when
    // a new kind is not handled.
    return {};
}

}  // namespace desktop
