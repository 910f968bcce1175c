/*
 * Forwards calls to a wrapped service and records them as trace events. Except in the log sink,
 * the real call comes first, so that the event can report its outcome and follows anything the
 * call itself traced. The wrapped service and the writer are held by reference and must outlive
 * the decorator.
 */
#include "shell/trace/tracing_services.h"

namespace desktop {

void TracingSoundPlayer::play_background_music(std::string_view file, bool loop) {
    inner_.play_background_music(file, loop);
    trace_.write(trace_.event("music").field("file", file).field("loop", loop));
}

void TracingSoundPlayer::resume_background_music() {
    inner_.resume_background_music();
    trace_.write(trace_.event("resume_music"));
}

void TracingSoundPlayer::set_background_music_volume(float volume) {
    inner_.set_background_music_volume(volume);
    write_volumes();
}

unsigned TracingSoundPlayer::play_effect(std::string_view file, bool loop) {
    const unsigned id = inner_.play_effect(file, loop);
    trace_.write(trace_.event("sound").field("file", file).field("loop", loop));
    return id;
}

void TracingSoundPlayer::set_effects_volume(float volume) {
    inner_.set_effects_volume(volume);
    write_volumes();
}

void TracingSoundPlayer::stop_all_effects() {
    inner_.stop_all_effects();
    trace_.write(trace_.event("stop_effects"));
}

void TracingSoundPlayer::play_voice(std::string_view name) {
    inner_.play_voice(name);
    trace_.write(trace_.event("voice").field("name", name));
}

void TracingSoundPlayer::write_volumes() {
    // Both levels are read back from the player after the change, so the event holds what the
    // player reports, not the value that was asked for.
    trace_.write(trace_.event("volume")
                     .field("music", static_cast<double>(inner_.background_music_volume()))
                     .field("effects", static_cast<double>(inner_.effects_volume())));
}

void TracingStore::set_int(std::string_view key, int value) {
    inner_.set_int(key, value);
    trace_.write(trace_.event("store").field("key", key).field("value", value));
}

std::optional<std::string> TracingAlbum::take(std::span<const engine::Node* const> subject,
                                              engine::Rect frame) {
    auto name = inner_.take(subject, frame);
    // No photo, no event: a take that returns nullopt leaves no line in the trace.
    if (name) {
        trace_.write(trace_.event("photo").field("file", *name));
    }
    return name;
}

std::unique_ptr<engine::HostMethod> TracingHost::find_static_method(std::string_view class_path,
                                                                    std::string_view method,
                                                                    std::string_view signature) {
    auto found = inner_.find_static_method(class_path, method, signature);
    // A failed lookup is recorded as well, with found false; the pointer is only tested here and
    // then handed to the caller.
    trace_.write(trace_.event("host").field("method", method).field("found", found != nullptr));
    return found;
}

std::string_view level_name(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::debug:
            return "debug";
        case engine::LogLevel::info:
            return "info";
        case engine::LogLevel::warning:
            return "warning";
        case engine::LogLevel::error:
            return "error";
    }
    // Reached only by a value outside the four named levels.
    return "debug";
}

void TracingLogSink::write(engine::LogLevel level, std::string_view tag, std::string_view text) {
    // Traced before it is passed on, so the line is already written if the inner sink does not
    // return.
    trace_.write(trace_.event("log")
                     .field("text", text)
                     .field("level", level_name(level))
                     .field("tag", tag));
    inner_.write(level, tag, text);
}

}  // namespace desktop
