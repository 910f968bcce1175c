// The platform services the game reaches through the engine. Each is a small interface with a
// headless implementation (engine/headless) and a desktop one (engine/sdl, desktop/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace engine {

// Background music and sound effects, looked up by file name under the asset roots.
// A missing sound file plays nothing and is reported once.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void play_background_music(std::string_view file, bool loop) = 0;
    virtual void resume_background_music() = 0;
    virtual void set_background_music_volume(float volume) = 0;
    [[nodiscard]] virtual float background_music_volume() const = 0;
    // Returns an id for the effect (0 when nothing plays).
    virtual unsigned play_effect(std::string_view file, bool loop = false) = 0;
    virtual void set_effects_volume(float volume) = 0;
    [[nodiscard]] virtual float effects_volume() const = 0;
    // Fades every effect out over kStopFadeSeconds rather than cutting it off, except praise,
    // which plays to its end: the loop it is stopped with must not swallow it.
    virtual void stop_all_effects() = 0;
    // The heroine's voice, "voice/<name>.wav" (voice_file), on a channel of its own beside the
    // effects and at kVoiceShare of their volume, so that it stays under them. One voice at a
    // time: a voice asked for while another still sounds is not played. Muted, none plays.
    virtual void play_voice(std::string_view name) = 0;
};

inline constexpr float kStopFadeSeconds = 0.03f;
inline constexpr float kVoiceShare = 0.6f;

[[nodiscard]] inline std::string voice_file(std::string_view name) {
    return "voice/" + std::string(name) + ".wav";
}

// Integers by key, persisted across launches. An absent key reads 0. A write is kept in memory
// until flush(), which stores every key at once.
class Store {
  public:
    virtual ~Store() = default;
    [[nodiscard]] virtual int get_int(std::string_view key) const = 0;
    virtual void set_int(std::string_view key, int value) = 0;
    virtual void flush() = 0;
};

// A static method of the host application, found by class path, name and JNI-style signature.
// Destroying it releases whatever the lookup holds (a JNI local class reference, for example).
class HostMethod {
  public:
    virtual ~HostMethod() = default;
    // Signature "()V".
    virtual void call_void() = 0;
    // Signature "()F".
    virtual float call_float() = 0;
};

class Host {
  public:
    virtual ~Host() = default;
    // Null when the host lacks the method; the caller then skips the call silently.
    [[nodiscard]] virtual std::unique_ptr<HostMethod> find_static_method(
        std::string_view class_path, std::string_view method, std::string_view signature) = 0;
};

enum class LogLevel { debug, info, warning, error };

// Where log lines end up. The game's fixed debug texts arrive here unchanged.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view tag, std::string_view text) = 0;
};

// A uniform 32-bit random source.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next_u32() = 0;
    // The seed it started from, for a generator of its own that follows the run's seed without
    // drawing from this one (drawing would move every later draw).
    [[nodiscard]] virtual std::uint32_t seed() const = 0;
};

class Device {
  public:
    virtual ~Device() = default;
    // Two-letter language code such as "en".
    [[nodiscard]] virtual std::string language_code() const = 0;
};

// Measures a line of text set in a TrueType font (file name under the asset roots) at a size.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    [[nodiscard]] virtual Size measure(std::string_view font_file, float size,
                                       std::string_view text) = 0;
};

class PhotoAlbum;

// The services an Engine works with; all must outlive it. The album is optional: without one
// the game offers no camera and no album.
struct Services {
    SoundPlayer* sound = nullptr;
    Store* store = nullptr;
    Host* host = nullptr;
    LogSink* log = nullptr;
    RandomSource* random = nullptr;
    Device* device = nullptr;
    TextMeasurer* text = nullptr;
    PhotoAlbum* album = nullptr;
};

}  // namespace engine
