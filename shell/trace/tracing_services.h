// Decorators that pass every call on to the real service and write what happened to the trace.
#pragma once

#include <memory>

#include "engine/album.h"
#include "engine/services.h"
#include "shell/trace/trace_writer.h"

namespace desktop {

// "sound", "music", "resume_music", "volume" (both volumes after any change), "stop_effects",
// and "voice" (`name`) for the heroine's voice, apart from the sounds.
class TracingSoundPlayer : public engine::SoundPlayer {
  public:
    TracingSoundPlayer(engine::SoundPlayer& inner, TraceWriter& trace)
        : inner_(inner), trace_(trace) {}

    void play_background_music(std::string_view file, bool loop) override;
    void resume_background_music() override;
    void set_background_music_volume(float volume) override;
    [[nodiscard]] float background_music_volume() const override {
        return inner_.background_music_volume();
    }
    unsigned play_effect(std::string_view file, bool loop) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return inner_.effects_volume(); }
    void stop_all_effects() override;
    void play_voice(std::string_view name) override;

  private:
    void write_volumes();

    engine::SoundPlayer& inner_;
    TraceWriter& trace_;
};

// "store" on every set_int.
class TracingStore : public engine::Store {
  public:
    TracingStore(engine::Store& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}

    [[nodiscard]] int get_int(std::string_view key) const override { return inner_.get_int(key); }
    void set_int(std::string_view key, int value) override;
    void flush() override { inner_.flush(); }

  private:
    engine::Store& inner_;
    TraceWriter& trace_;
};

// "photo" for every photo kept, with its file name.
class TracingAlbum : public engine::PhotoAlbum {
  public:
    TracingAlbum(engine::PhotoAlbum& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}

    std::optional<std::string> take(std::span<const engine::Node* const> subject,
                                    engine::Rect frame) override;
    [[nodiscard]] std::vector<std::string> photos() override { return inner_.photos(); }
    [[nodiscard]] std::optional<std::filesystem::path> file(const std::string& name) override {
        return inner_.file(name);
    }
    void share(const std::string& name) override { inner_.share(name); }

  private:
    engine::PhotoAlbum& inner_;
    TraceWriter& trace_;
};

// "host" on every lookup, with "found" telling whether the host had the method.
class TracingHost : public engine::Host {
  public:
    TracingHost(engine::Host& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}

    [[nodiscard]] std::unique_ptr<engine::HostMethod> find_static_method(
        std::string_view class_path, std::string_view method, std::string_view signature) override;

  private:
    engine::Host& inner_;
    TraceWriter& trace_;
};

// "log" for every line, then the line goes on to `inner`.
class TracingLogSink : public engine::LogSink {
  public:
    TracingLogSink(engine::LogSink& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}

    void write(engine::LogLevel level, std::string_view tag, std::string_view text) override;

  private:
    engine::LogSink& inner_;
    TraceWriter& trace_;
};

[[nodiscard]] std::string_view level_name(engine::LogLevel level);

}  // namespace desktop
