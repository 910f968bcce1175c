// Headless implementations of the platform services, for tests, replays and the monkey.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services.h"

namespace engine::headless {

// Records every call with the file, loop flag and the volumes in force at the time (after the
// call). Volumes are clamped to 0..1; an effect with an empty file name plays nothing (id 0).
class RecordingSoundPlayer : public SoundPlayer {
  public:
    enum class Kind {
        music,
        resume_music,
        effect,
        stop_effects,
        music_volume,
        effects_volume,
        voice
    };
    struct Call {
        Kind kind;
        std::string file;
        bool loop = false;
        float music_volume = 0;
        float effects_volume = 0;
    };

    void play_background_music(std::string_view file, bool loop) override;
    void resume_background_music() override;
    void set_background_music_volume(float volume) override;
    [[nodiscard]] float background_music_volume() const override { return music_volume_; }
    unsigned play_effect(std::string_view file, bool loop) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return effects_volume_; }
    void stop_all_effects() override;
    // Recorded as Kind::voice with the name as its file.
    void play_voice(std::string_view name) override;

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    // Files of the effects played, in order.
    [[nodiscard]] std::vector<std::string> effects() const;
    void clear() { calls_.clear(); }
    // Called after each recorded call (traces).
    std::function<void(const Call&)> observer;

  private:
    void record(Call call);
    std::vector<Call> calls_;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    unsigned next_id_ = 1;
};

// A host with per-method answers that records every lookup and call. Methods can be removed
// to act as a host that lacks them.
class ScriptedHost : public Host {
  public:
    struct Call {
        std::string class_path;
        std::string method;
        std::string signature;
        bool found = false;  // the host had the method (and it was then called)
    };

    ScriptedHost();  // knows every method the game uses; "getScaleLevel" answers 1.0

    [[nodiscard]] std::unique_ptr<HostMethod> find_static_method(
        std::string_view class_path, std::string_view method, std::string_view signature) override;

    // The float a "()F" method answers; a function so that the answer can change over time.
    void set_answer(std::string method, std::function<float()> answer);
    void set_answer(std::string method, float value);
    void remove_method(std::string_view method);
    void add_method(std::string method);

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    // Names of the methods that were found and called, in order.
    [[nodiscard]] std::vector<std::string> called() const;
    [[nodiscard]] int count(std::string_view method) const;
    void clear() { calls_.clear(); }
    std::function<void(const Call&)> observer;

  private:
    std::map<std::string, std::function<float()>, std::less<>> methods_;
    std::vector<Call> calls_;
};

class LogCapture : public LogSink {
  public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string text;
    };
    void write(LogLevel level, std::string_view tag, std::string_view text) override;
    [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }
    // Lines whose text is exactly `text` (the game's fixed lines are compared whole).
    [[nodiscard]] int count(std::string_view text) const;
    [[nodiscard]] bool contains(std::string_view text) const { return count(text) > 0; }
    // Texts of the warning and error lines.
    [[nodiscard]] std::vector<std::string> warnings() const;
    void clear() { lines_.clear(); }
    // Also print lines at or above this level to stderr (nullopt: print nothing).
    std::optional<LogLevel> echo_level;
    std::function<void(const Line&)> observer;

  private:
    std::vector<Line> lines_;
};

// Estimates text size without a font: each character (UTF-8 code point) is 0.5 × size wide,
// a line is 1.2 × size high. Close enough to a typical sans-serif for layout and hit tests.
class EstimatingTextMeasurer : public TextMeasurer {
  public:
    [[nodiscard]] Size measure(std::string_view font_file, float size,
                               std::string_view text) override;
};

}  // namespace engine::headless
