/*
 * Replaces sound, host, log and text measuring with plain memory and arithmetic. The sound player,
 * the host and the log each append an entry to a list and then show it to an optional observer, so
 * a test can inspect the list afterwards or trace events as they happen. Host answers come from a
 * map of functions that can be changed between calls.
 */
#include "engine/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/platform/file_store.h"

namespace engine::headless {

namespace {

// Volumes outside 0..1 (or NaN) are taken to the nearest end, as a real mixer would.
float clamp_volume(float volume) {
    // Written as a negated test so that NaN, which fails every ordered comparison, also ends up as
    // 0.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return std::min(volume, 1.0f);
}

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    // Reached only by a value that is none of the four levels above.
    return "?";
}

// Holds its own copy of the answer function, so a method already handed out keeps its answer after
// set_answer() or remove_method(). Void calls leave no trace here because the look-up has already
// been recorded.
class ScriptedMethod : public HostMethod {
  public:
    explicit ScriptedMethod(std::function<float()> answer) : answer_(std::move(answer)) {}
    void call_void() override {}
    // Calling an empty std::function would throw, so a missing answer counts as 0.
    float call_float() override { return answer_ ? answer_() : 0.0f; }

  private:
    std::function<float()> answer_;
};

}  // namespace

// ---- RecordingSoundPlayer ----

void RecordingSoundPlayer::record(Call call) {
    // Both volumes are stamped here, so a setter must store its new value before recording:
    // setting the music volume to 1.5 records 1.0.
    call.music_volume = music_volume_;
    call.effects_volume = effects_volume_;
    calls_.push_back(std::move(call));
    if (observer) {
        // The observer gets a reference into the list, which a later call may move or clear, so it
        // must copy what it wants to keep.
        observer(calls_.back());
    }
}

void RecordingSoundPlayer::play_background_music(std::string_view file, bool loop) {
    record({Kind::music, std::string(file), loop});
}

void RecordingSoundPlayer::resume_background_music() {
    record({Kind::resume_music, {}, false});
}

void RecordingSoundPlayer::set_background_music_volume(float volume) {
    music_volume_ = clamp_volume(volume);
    record({Kind::music_volume, {}, false});
}

unsigned RecordingSoundPlayer::play_effect(std::string_view file, bool loop) {
    record({Kind::effect, std::string(file), loop});
    // An empty name is still recorded but uses up no id. The first named effect gets 1, which
    // leaves 0 to mean that nothing plays.
    return file.empty() ? 0 : next_id_++;
}

void RecordingSoundPlayer::set_effects_volume(float volume) {
    effects_volume_ = clamp_volume(volume);
    record({Kind::effects_volume, {}, false});
}

void RecordingSoundPlayer::stop_all_effects() {
    record({Kind::stop_effects, {}, false});
}

void RecordingSoundPlayer::play_voice(std::string_view name) {
    record({Kind::voice, std::string(name), false});
}

// Effects with an empty name are listed too, as empty strings.
std::vector<std::string> RecordingSoundPlayer::effects() const {
    std::vector<std::string> files;
    for (const Call& call : calls_) {
        if (call.kind == Kind::effect) {
            files.push_back(call.file);
        }
    }
    return files;
}

// ---- ScriptedHost ----

ScriptedHost::ScriptedHost() {
    // Look-ups compare names exactly, so the spelling here has to equal the caller's, oddities
    // included. Each of these answers 0 until set_answer() changes it.
    for (const char* name : {"showFullAd", "AppLovin_FullAd", "showChartboost_FULLAD",
                             "displayVideoAds", "extiDialog", "moreGames", "rateUs", "shareApp",
                             "game1_link", "game2_link", "game3_link", "game4_link"}) {
        add_method(name);
    }
    set_answer("getScaleLevel", 1.0f);
}

// Only the method name decides the match; the class path and signature are recorded but not
// checked. An entry is marked as found at look-up time, and called() and count() go by that mark,
// whether or not the returned object is used.
std::unique_ptr<HostMethod> ScriptedHost::find_static_method(std::string_view class_path,
                                                             std::string_view method,
                                                             std::string_view signature) {
    const auto it = methods_.find(method);
    calls_.push_back({std::string(class_path), std::string(method), std::string(signature),
                      it != methods_.end()});
    if (observer) {
        observer(calls_.back());
    }
    if (it == methods_.end()) {
        return nullptr;
    }
    return std::make_unique<ScriptedMethod>(it->second);
}

// Adds the method if it is unknown and replaces its answer otherwise, so it also brings back one
// that was removed.
void ScriptedHost::set_answer(std::string method, std::function<float()> answer) {
    methods_[std::move(method)] = std::move(answer);
}

void ScriptedHost::set_answer(std::string method, float value) {
    set_answer(std::move(method), [value] { return value; });
}

void ScriptedHost::remove_method(std::string_view method) {
    // The map can be searched with a string_view without building a string, and erasing through
    // the iterator avoids a second search.
    if (const auto it = methods_.find(method); it != methods_.end()) {
        methods_.erase(it);
    }
}

void ScriptedHost::add_method(std::string method) {
    // Keeps the answer of a method that is already known.
    methods_.try_emplace(std::move(method), [] { return 0.0f; });
}

std::vector<std::string> ScriptedHost::called() const {
    std::vector<std::string> names;
    for (const Call& call : calls_) {
        if (call.found) {
            names.push_back(call.method);
        }
    }
    return names;
}

int ScriptedHost::count(std::string_view method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.found && call.method == method;
    }));
}

// ---- LogCapture ----

void LogCapture::write(LogLevel level, std::string_view tag, std::string_view text) {
    // The line is stored before it is printed, because the stored tag has the terminator that %s
    // needs. The text is printed by its length instead, since a string_view may have none.
    lines_.push_back({level, std::string(tag), std::string(text)});
    if (echo_level && level >= *echo_level) {
        std::fprintf(stderr, "[%s] %s: %.*s\n", level_name(level), lines_.back().tag.c_str(),
                     static_cast<int>(text.size()), text.data());
    }
    if (observer) {
        observer(lines_.back());
    }
}

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& line) { return line.text == text; }));
}

std::vector<std::string> LogCapture::warnings() const {
    std::vector<std::string> texts;
    for (const Line& line : lines_) {
        // Relies on the log levels being declared in rising order of severity.
        if (line.level >= LogLevel::warning) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

// ---- EstimatingTextMeasurer ----

Size EstimatingTextMeasurer::measure(std::string_view /*font_file*/, float size,
                                     std::string_view text) {
    // A zero, negative, NaN or infinite font size gives a default Size, so no such value gets into
    // layout sums.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        return {};
    }
    // Counting starts at one line, so at size 20 an empty text is 0 wide and 24 high. "ab" and "c"
    // on two lines measure 20 by 48: the longest line has two characters. A newline at the end
    // adds a further line.
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Continuation bytes belong to the code point already counted.
            longest = std::max(longest, ++current);
        }
    }
    return {0.5f * size * static_cast<float>(longest), 1.2f * size * static_cast<float>(lines)};
}

}  // namespace engine::headless
