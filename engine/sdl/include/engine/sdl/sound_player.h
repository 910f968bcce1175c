// Music and sound effects through SDL_mixer (mp3, ogg, wav, ... files under the asset roots).
//
// A sound file that is missing or cannot be decoded plays nothing and is reported once per file.
// Muted, the player never opens the audio device; when the device cannot be opened it runs
// silent the same way (with one warning). Silent players keep their bookkeeping: files are
// still looked up (a missing one reported), volumes kept, effect ids handed out; nothing plays.
// Volumes run 0..1 (clamped) and map onto 0..MIX_MAX_VOLUME.
//
// An audible player initialises SDL's audio subsystem and SDL_mixer for its lifetime; one at a
// time.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets.h"
#include "engine/sdl/handles.h"
#include "engine/services.h"

namespace engine::sdl {

struct SoundOptions {
    bool muted = false;
};

class SdlSoundPlayer : public SoundPlayer {
  public:
    // `roots` must outlive the player.
    SdlSoundPlayer(const AssetRoots& roots, SoundOptions options = {});
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play_background_music(std::string_view file, bool loop) override;
    void resume_background_music() override;
    void set_background_music_volume(float volume) override;
    [[nodiscard]] float background_music_volume() const override { return music_volume_; }
    unsigned play_effect(std::string_view file, bool loop = false) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return effects_volume_; }
    void stop_all_effects() override;

    // For the desktop's background/foreground handling.
    void pause_background_music();

    // True when sound reaches the device: it opened and the player is not muted.
    [[nodiscard]] bool audible() const { return audio_open_ && !muted_; }
    [[nodiscard]] bool audio_open() const { return audio_open_; }
    [[nodiscard]] bool muted() const { return muted_; }

  private:
    struct Effect {
        std::optional<std::filesystem::path> path;  // nullopt: missing (reported once)
        ChunkPtr chunk;
        bool decode_tried = false;
    };
    // The effect's entry, made (and a missing file reported) on first use.
    Effect& effect(std::string_view file);
    void report_once(std::string_view file, const char* what, const char* detail);

    const AssetRoots& roots_;
    bool muted_;
    bool audio_open_ = false;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    unsigned next_effect_id_ = 1;
    std::string music_file_;
    MusicPtr music_;
    std::map<std::string, Effect, std::less<>> effects_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine::sdl
