/*
 * Plays music, effects and voices through the browser, loading each file once and remembering its
 * id, where 0 means nothing to play. Effects and voices load on demand and start at once, while
 * music is only noted and then started from poll, which has to be called every frame. A rendered
 * sound may have several takes, and one is picked at each play.
 */
#include "engine/web/sound_player.h"

#include <algorithm>

#include <emscripten/emscripten.h>

#include "browser.h"
#include "engine/log.h"

namespace engine::web {

int WebSoundPlayer::sound(std::string_view file) {
    // A failed load is remembered as 0 too, so it is not tried again.
    if (auto it = sounds_.find(file); it != sounds_.end()) {
        return it->second;
    }
    int id = 0;
    const SoundBank::Source source = bank_.find(file);
    if (source.recording) {
        if (const auto bytes = read_file(*source.recording)) {
            id = qw_sound_load(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        }
    } else if (source.rendered) {
        id = qw_sound_pcm(source.rendered->samples.data(), source.rendered->samples.size(),
                          kSampleRate);
        // Marked under the first take's id, which is also the id play_effect looks up.
        if (id != 0 && source.rendered->plays_out) {
            plays_out_.insert(id);
        }
        for (const auto& take : source.rendered->takes) {
            if (id != 0) {
                // The further takes are filed under the first take's id, in order, for take() to
                // choose from.
                takes_[id].push_back(
                    qw_sound_pcm(take->samples.data(), take->samples.size(), kSampleRate));
            }
        }
    }
    if (!source.recording && !source.rendered && reported_.insert(std::string(file)).second) {
        warn("sound \"%.*s\" %s; nothing plays", static_cast<int>(file.size()), file.data(),
             source.error.c_str());
    }
    sounds_.emplace(std::string(file), id);
    return id;
}

// Only records the request. A second call before poll starts the music replaces the first.
void WebSoundPlayer::play_background_music(std::string_view file, bool loop) {
    music_file_ = file;
    music_loops_ = loop;
    music_waits_ = true;
}

void WebSoundPlayer::poll() {
    // Some milliseconds of the music's rendering a frame, by the clock, so that no frame waits
    // long for it on a slow device or a fast one: small pieces until the budget is spent. The
    // finished piece is handed over in a frame of its own.
    constexpr double kRenderBudgetMs = 8;
    constexpr float kVoiceSecondsPerPiece = 0.1f;
    if (!music_waits_) {
        return;
    }
    if (!bank_.ready(music_file_)) {
        const double start = emscripten_get_now();
        // The clock is read after a piece is rendered, so every frame makes some progress and may
        // overrun the budget by up to one piece.
        while (!bank_.render_some(music_file_, kVoiceSecondsPerPiece)) {
            if (emscripten_get_now() - start >= kRenderBudgetMs) {
                break;
            }
        }
        return;
    }
    // Cleared before loading, so music that yields no id is not retried every frame.
    music_waits_ = false;
    if (const int id = sound(music_file_)) {
        qw_music_play(id, music_loops_ ? 1 : 0);
    }
}

void WebSoundPlayer::resume_background_music() {
    qw_music_resume();
}

void WebSoundPlayer::set_background_music_volume(float volume) {
    music_volume_ = std::clamp(volume, 0.0f, 1.0f);
    // One call sets all three volumes, so the unchanged one is sent again. Voices follow the
    // effects volume through kVoiceShare.
    qw_volumes(music_volume_, effects_volume_, effects_volume_ * kVoiceShare);
}

unsigned WebSoundPlayer::play_effect(std::string_view file, bool loop) {
    const int id = sound(file);
    if (id == 0) {
        return 0;
    }
    qw_effect_play(take(file, id), loop ? 1 : 0, plays_out_.contains(id) ? 1 : 0);
    return next_effect_id_++;
}

int WebSoundPlayer::take(std::string_view file, int id) {
    if (const auto found = takes_.find(id); found != takes_.end()) {
        // The pick counts the first take as 0, so with two further takes it ranges over three: 0
        // falls through to id, 1 gives found->second[0] and 2 gives found->second[1].
        if (const std::size_t pick = picker_.pick(file, 1 + found->second.size()); pick > 0) {
            return found->second[pick - 1];
        }
    }
    return id;
}

void WebSoundPlayer::set_effects_volume(float volume) {
    effects_volume_ = std::clamp(volume, 0.0f, 1.0f);
    qw_volumes(music_volume_, effects_volume_, effects_volume_ * kVoiceShare);
}

void WebSoundPlayer::stop_all_effects() {
    qw_effects_stop(kStopFadeSeconds);
}

void WebSoundPlayer::play_voice(std::string_view name) {
    const std::string file = voice_file(name);
    if (const int id = sound(file)) {
        qw_voice_play(take(file, id));
    }
}

void WebSoundPlayer::set_hidden(bool hidden) {
    qw_audio_hidden(hidden ? 1 : 0);
}

}  // namespace engine::web
