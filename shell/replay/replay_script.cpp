/*
 * Parses a replay script into a list of commands, or into one error with its line number. The text
 * is cut into lines, split breaks a line into words, and LineParser checks the verb, the argument
 * count and the ranges. Rules that span lines, such as an open together block or a finger that is
 * down, are kept by the loop in parse_replay_script. The first error stops the parse and drops the
 * commands read so far. path_point plays no part in parsing; it gives the points of a drag or
 * slide when one is played.
 */
#include "shell/replay/replay_script.h"

#include <charconv>
#include <cmath>

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

// When `error` is set, the words read before it are still here, so the error is checked first.
struct Words {
    std::vector<std::string> words;
    std::string error;
};

// Splits a line into words; a word in double quotes may hold spaces and '#'. A '#' that starts
// a word outside quotes comments out the rest of the line.
Words split(std::string_view line) {
    Words out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a space, so files with Windows line ends parse the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        if (c == '"') {
            const auto close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                out.error = "a quoted name is not closed";
                return out;
            }
            // The word may be empty: `tap-image ""` passes the argument count and is refused later
            // by the check on the name.
            out.words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            // `"a"b` is refused here rather than read as two words.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                out.error = "a quoted name must be followed by a space";
                return out;
            }
            continue;
        }
        std::size_t end = i;
        // A '#' does not end a word here, so `a#b` stays one word; only a '#' at the start of a
        // word begins a comment.
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            if (line[end] == '"') {
                out.error = "a quote in the middle of a word";
                return out;
            }
            ++end;
        }
        out.words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// from_chars ignores the locale and does not accept a leading plus, so one is skipped first. The
// whole word must be used up, so `1.5x` fails; inf and nan do parse, but are refused as not
// finite.
bool parse_double(const std::string& word, double& value) {
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

// Takes no plus sign: `12` and `-3` are read, while `+12`, `1.5` and a value too large for int are
// refused.
bool parse_int(const std::string& word, int& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// Turns the words of one line into a command. Each verb checks its argument count before reading
// an argument, because the helpers index words_ without a bounds check; a new verb must keep that
// order.
class LineParser {
  public:
    LineParser(int line, std::vector<std::string> words) : words_(std::move(words)) {
        command_.line = line;
    }

    // The command, or an error message.
    std::optional<ReplayCommand> parse(std::string& error) {
        // The list is never empty here, because the caller skips lines without words.
        const std::string& verb = words_[0];
        if (verb == "wait") {
            double seconds = 0;
            if (!arity(1, "wait SECONDS", error) || !number(1, seconds, error)) {
                return std::nullopt;
            }
            // The range is checked before the conversion, so the frame count fits an int: 3600
            // seconds give 216000 frames.
            if (seconds < 0 || seconds > kMaxWaitSeconds) {
                error = "wait wants 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                        " seconds, got " + words_[1];
                return std::nullopt;
            }
            command_.kind = Kind::wait;
            // 0.5 seconds give 30 frames; a wait under half a frame, such as 0.005, rounds to 0.
            command_.frames = static_cast<int>(std::lround(seconds / kReplayFrameInterval));
        } else if (verb == "frames") {
            if (!arity(1, "frames N", error) || !count(1, kMaxFrames, command_.frames, error)) {
                return std::nullopt;
            }
            command_.kind = Kind::frames;
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            if (!arity(2, verb + " X Y", error) || !point(1, command_.from, error)) {
                return std::nullopt;
            }
            command_.kind = verb == "tap"    ? Kind::tap
                            : verb == "down" ? Kind::down
                            : verb == "move" ? Kind::move
                                             : Kind::up;
        } else if (verb == "drag" || verb == "slide") {
            if (!arity(5, verb + " X1 Y1 X2 Y2 STEPS", error) || !point(1, command_.from, error) ||
                !point(3, command_.to, error) || !count(5, kMaxDragSteps, command_.steps, error)) {
                return std::nullopt;
            }
            // path_point divides by the step count, so 0 must not get through; count alone would
            // allow it.
            if (command_.steps < 1) {
                error = verb + " wants at least 1 step";
                return std::nullopt;
            }
            command_.kind = verb == "drag" ? Kind::drag : Kind::slide;
        } else if (verb == "tap-image") {
            if (!arity(1, "tap-image NAME", error)) {
                return std::nullopt;
            }
            if (words_[1].empty()) {
                error = "tap-image wants an image name";
                return std::nullopt;
            }
            command_.kind = Kind::tap_image;
            command_.name = words_[1];
        } else if (verb == "key") {
            if (!arity(1, "key back", error)) {
                return std::nullopt;
            }
            if (words_[1] != "back") {
                error = "unknown key '" + words_[1] + "' (the only key is back)";
                return std::nullopt;
            }
            command_.kind = Kind::key_back;
        } else if (verb == "background" || verb == "foreground" || verb == "nodes" ||
                   verb == "together" || verb == "end") {
            if (!arity(0, verb, error)) {
                return std::nullopt;
            }
            command_.kind = verb == "background"   ? Kind::background
                            : verb == "foreground" ? Kind::foreground
                            : verb == "nodes"      ? Kind::nodes
                            : verb == "together"   ? Kind::together
                                                   : Kind::end;
        } else if (verb == "shot") {
            if (!arity(1, "shot NAME", error)) {
                return std::nullopt;
            }
            if (!is_plain_file_name(words_[1])) {
                error = "shot wants a plain file name (no '/' or '..'), got '" + words_[1] + "'";
                return std::nullopt;
            }
            command_.kind = Kind::shot;
            command_.name = words_[1];
        } else {
            error = "unknown command '" + verb + "'";
            return std::nullopt;
        }
        return command_;
    }

  private:
    bool arity(std::size_t arguments, const std::string& form, std::string& error) const {
        if (words_.size() != arguments + 1) {
            error = "expected '" + form + "'";
            return false;
        }
        return true;
    }

    bool number(std::size_t i, double& value, std::string& error) const {
        if (!parse_double(words_[i], value)) {
            error = "bad number '" + words_[i] + "'";
            return false;
        }
        return true;
    }

    bool count(std::size_t i, int most, int& value, std::string& error) const {
        if (!parse_int(words_[i], value) || value < 0 || value > most) {
            error = "expected a whole number from 0 to " + std::to_string(most) + ", got '" +
                    words_[i] + "'";
            return false;
        }
        return true;
    }

    bool point(std::size_t i, engine::Vec2& p, std::string& error) const {
        double x = 0;
        double y = 0;
        if (!number(i, x, error) || !number(i + 1, y, error)) {
            return false;
        }
        // Checked while still double, so the narrowing to float below cannot overflow.
        if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) {
            error = "point out of range: " + words_[i] + " " + words_[i + 1];
            return false;
        }
        p = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        return true;
    }

    std::vector<std::string> words_;
    ReplayCommand command_;
};

// The commands that only queue input, and so may share a frame inside a together block.
bool delivers_input(Kind kind) {
    // Drags and slides are left out because their moves are spread over several frames.
    return kind == Kind::tap || kind == Kind::down || kind == Kind::move || kind == Kind::up ||
           kind == Kind::tap_image || kind == Kind::key_back;
}

// The commands that lift the finger: an up, and those that touch and lift at once.
bool ends_touch(Kind kind) {
    // A slide is not here, as the finger stays down after it and more slides or an up may follow.
    return kind == Kind::up || kind == Kind::tap || kind == Kind::drag || kind == Kind::tap_image;
}

}  // namespace

// Both kinds of slash are refused on every platform, and so is `..` anywhere in the name: `a..b`
// fails while `a.b` passes.
bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos ||
        name == ".") {
        return false;
    }
    for (const char c : name) {
        // The cast matters where char is signed: the bytes of UTF-8 text would be negative there
        // and count as control bytes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

ReplayScript parse_replay_script(std::string_view text) {
    ReplayScript script;
    // Clears the commands, so a script with an error never carries a partial list that could be
    // played.
    const auto fail = [&script](int line, std::string message) {
        script.commands.clear();
        script.error = ReplayScriptError{line, std::move(message)};
        return script;
    };
    if (text.size() > kMaxScriptBytes) {
        return fail(0, "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    }
    int line_number = 0;
    int open_block = 0;       // the line of the together block being read, or 0
    bool touch_down = false;  // a down began a touch that nothing has ended yet
    std::size_t start = 0;
    while (start < text.size()) {
        ++line_number;
        const auto end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Text ending in a newline does not yield a further empty line, and a last line without a
        // newline is still read.
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (line.size() > kMaxLineBytes) {
            return fail(line_number,
                        "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        }
        if (line.find('\0') != std::string_view::npos) {
            return fail(line_number, "the line holds a NUL byte");
        }
        Words words = split(line);
        if (!words.error.empty()) {
            return fail(line_number, words.error);
        }
        if (words.words.empty()) {
            continue;
        }
        std::string error;
        auto command = LineParser(line_number, std::move(words.words)).parse(error);
        if (!command) {
            return fail(line_number, error);
        }
        // At most one block is open at a time; its line number doubles as the flag, which works
        // because lines count from 1.
        if (command->kind == Kind::together) {
            if (open_block != 0) {
                return fail(line_number, "together blocks do not nest (the one from line " +
                                             std::to_string(open_block) + " is still open)");
            }
            open_block = line_number;
        } else if (command->kind == Kind::end) {
            if (open_block == 0) {
                return fail(line_number, "'end' without a 'together' before it");
            }
            open_block = 0;
        } else if (open_block != 0 && !delivers_input(command->kind)) {
            return fail(line_number,
                        "only taps, touches and keys may stand inside a together "
                        "block (from line " +
                            std::to_string(open_block) + ")");
        }
        if (command->kind == Kind::slide && !touch_down) {
            // A slide moves the finger of a down; without one its moves reach no listener.
            return fail(line_number, "'slide' without a 'down' before it");
        }
        // A tap or a drag also clears the flag, so after a down and then a tap, a slide is refused
        // until the next down. A second down while one is held is accepted.
        if (command->kind == Kind::down) {
            touch_down = true;
        } else if (ends_touch(command->kind)) {
            touch_down = false;
        }
        script.commands.push_back(std::move(*command));
    }
    // Reported at the line of the `together`, since the end of the text says little about which
    // block was left open.
    if (open_block != 0) {
        return fail(open_block, "the together block is not closed with 'end'");
    }
    return script;
}

engine::Vec2 path_point(const ReplayCommand& command, int i) {
    // For x from 100 to 200 in 4 steps, moves 1 to 4 land on 125, 150, 175 and 200. `i` starts at
    // 1 because a drag's began touch already stands on `from`.
    const float f = static_cast<float>(i) / static_cast<float>(command.steps);
    return command.from + (command.to - command.from) * f;
}

}  // namespace desktop
