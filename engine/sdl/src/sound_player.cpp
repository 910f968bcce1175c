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

}  // namespace

SdlSoundPlayer::SdlSoundPlayer(const AssetRoots& roots, SoundOptions options)
    : roots_(roots), muted_(options.muted) {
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

void SdlSoundPlayer::play_background_music(std::string_view file, bool loop) {
    const auto path = roots_.find(file);
    if (!path) {
        report_once(file, "is missing; nothing plays", "");
        return;
    }
    if (!audible()) {
        return;
    }
    if (file != music_file_ || !music_) {
        Mix_HaltMusic();
        music_.reset(Mix_LoadMUS(path->c_str()));
        music_file_ = file;
        if (!music_) {
            report_once(file, "could not be decoded: ", Mix_GetError());
            return;
        }
    }
    Mix_PlayMusic(music_.get(), loop ? -1 : 1);
}

void SdlSoundPlayer::resume_background_music() {
    if (audible()) {
        Mix_ResumeMusic();
    }
}

void SdlSoundPlayer::pause_background_music() {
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
    Effect entry{roots_.find(file), nullptr, false};
    if (!entry.path) {
        report_once(file, "is missing; nothing plays", "");
    }
    return effects_.emplace(std::string(file), std::move(entry)).first->second;
}

unsigned SdlSoundPlayer::play_effect(std::string_view file, bool loop) {
    Effect& entry = effect(file);
    if (!entry.path) {
        return 0;
    }
    if (!audible()) {
        return next_effect_id_++;
    }
    if (!entry.chunk && !entry.decode_tried) {
        entry.decode_tried = true;
        entry.chunk.reset(Mix_LoadWAV(entry.path->c_str()));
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
