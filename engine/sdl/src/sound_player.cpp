#include "engine/sdl/sound_player.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 32;

int mixer_volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer reads a rendered sound as the WAV file it would be.
SDL_RWops* read_from(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

SdlSoundPlayer::SdlSoundPlayer(const AssetRoots& roots, SoundOptions options)
    : roots_(roots), muted_(options.muted), bank_(roots) {
    if (muted_) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn("no audio (%s); sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        warn("could not open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio_open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixer_volume(music_volume_));
    Mix_Volume(-1, mixer_volume(effects_volume_));
    if (!options.render_ahead.empty()) {
        rendered_ahead_.insert(options.render_ahead.begin(), options.render_ahead.end());
        render_ahead_ = std::jthread(
            [this, files = std::move(options.render_ahead)](const std::stop_token& stop) {
                for (const std::string& file : files) {
                    if (stop.stop_requested()) {
                        return;
                    }
                    (void)bank_.find(file);
                }
            });
    }
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (!audio_open_) {
        return;
    }
    // Nothing may still be playing a chunk or the music when it is freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    effects_.clear();
    music_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundPlayer::report_once(std::string_view file, const char* what, const char* detail) {
    if (reported_.insert(std::string(file)).second) {
        warn("sound \"%.*s\" %s%s", static_cast<int>(file.size()), file.data(), what, detail);
    }
}

bool SdlSoundPlayer::look_up(std::string_view file) {
    if (!audible()) {
        if (!bank_.exists(file)) {
            report_once(file, "is missing; nothing plays", "");
            return false;
        }
        return true;
    }
    const SoundBank::Source source = bank_.find(file);
    if (!source.recording && !source.rendered) {
        report_once(file, source.error.c_str(), "; nothing plays");
        return false;
    }
    return true;
}

void SdlSoundPlayer::play_background_music(std::string_view file, bool loop) {
    if (file != music_file_) {
        Mix_HaltMusic();
        music_.reset();
        music_wav_.clear();
        music_file_ = file;
    }
    music_loops_ = loop;
    music_waits_ = false;
    music_paused_ = false;
    if (audible() && rendered_ahead_.contains(file) && !bank_.ready(file)) {
        music_waits_ = true;
        return;
    }
    start_music();
}

void SdlSoundPlayer::load_music(std::string_view file) {
    const SoundBank::Source source = bank_.find(file);
    if (source.recording) {
        music_.reset(Mix_LoadMUS(source.recording->c_str()));
    } else {
        music_wav_ = wav_file_bytes(source.rendered->samples);
        music_.reset(Mix_LoadMUS_RW(read_from(music_wav_), 1));
    }
    if (!music_) {
        report_once(file, "could not be decoded: ", Mix_GetError());
    }
}

void SdlSoundPlayer::start_music() {
    if (!look_up(music_file_) || !audible()) {
        return;
    }
    if (!music_) {
        load_music(music_file_);
        if (!music_) {
            return;
        }
    }
    Mix_PlayMusic(music_.get(), music_loops_ ? -1 : 1);
    if (music_paused_) {
        Mix_PauseMusic();
    }
}

void SdlSoundPlayer::poll() {
    if (music_waits_ && bank_.ready(music_file_)) {
        music_waits_ = false;
        start_music();
    }
}

void SdlSoundPlayer::resume_background_music() {
    music_paused_ = false;
    if (audible()) {
        Mix_ResumeMusic();
    }
}

void SdlSoundPlayer::pause_background_music() {
    music_paused_ = true;
    if (audible()) {
        Mix_PauseMusic();
    }
}

void SdlSoundPlayer::set_background_music_volume(float volume) {
    music_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_open_) {
        Mix_VolumeMusic(mixer_volume(music_volume_));
    }
}

SdlSoundPlayer::Effect& SdlSoundPlayer::effect(std::string_view file) {
    if (auto it = effects_.find(file); it != effects_.end()) {
        return it->second;
    }
    Effect entry{look_up(file), nullptr, false};
    return effects_.emplace(std::string(file), std::move(entry)).first->second;
}

unsigned SdlSoundPlayer::play_effect(std::string_view file, bool loop) {
    Effect& entry = effect(file);
    if (!entry.found) {
        return 0;
    }
    if (!audible()) {
        return next_effect_id_++;
    }
    if (!entry.chunk && !entry.decode_tried) {
        entry.decode_tried = true;
        const SoundBank::Source source = bank_.find(file);
        if (source.recording) {
            entry.chunk.reset(Mix_LoadWAV(source.recording->c_str()));
        } else {
            const std::string wav = wav_file_bytes(source.rendered->samples);
            entry.chunk.reset(Mix_LoadWAV_RW(read_from(wav), 1));
        }
        if (!entry.chunk) {
            report_once(file, "could not be decoded: ", Mix_GetError());
        }
    }
    if (!entry.chunk || Mix_PlayChannel(-1, entry.chunk.get(), loop ? -1 : 0) < 0) {
        return 0;
    }
    return next_effect_id_++;
}

void SdlSoundPlayer::set_effects_volume(float volume) {
    effects_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_open_) {
        Mix_Volume(-1, mixer_volume(effects_volume_));
    }
}

void SdlSoundPlayer::stop_all_effects() {
    if (audio_open_) {
        Mix_HaltChannel(-1);
    }
}

}  // namespace engine::sdl
