// Music and sound effects through SDL_mixer: a recording under the asset roots (mp3, ogg, wav,
// ...) or, without one, the sound rendered from its recipe (engine/sound_bank.h), handed to
// SDL_mixer from memory.
//
// A sound that is missing (no file, no recipe), whose recipe is bad or whose file cannot be
// decoded plays nothing and is reported once per file. The sounds named in `render_ahead` are
// rendered on a worker thread from the start, in that order, so that the first frame does not
// wait for them; music asked for before its sound is rendered starts at the first poll() after.
// With a `music_cache` folder, music rendered once is kept there (engine/sdl/music_cache.h,
// written on a thread of its own) and later starts play it from there at once, rendering none.
// Muted, the player never opens the audio device; when the device cannot be opened it runs
// silent the same way (with one warning). Silent players keep their bookkeeping: files are
// still looked up (a missing one reported), volumes kept, effect ids handed out; nothing plays.
// Volumes run 0..1 (clamped) and map onto 0..MIX_MAX_VOLUME. A stop fades the effects out
// (a gain ramp on the mixer's thread, engine/fade.h) and lets praise play on.
//
// An audible player initialises SDL's audio subsystem and SDL_mixer for its lifetime; one at a
// time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "engine/fade.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/music_cache.h"
#include "engine/services.h"
#include "engine/sound_bank.h"
#include "engine/sound_variants.h"

namespace engine::sdl {

struct SoundOptions {
    bool muted = false;
    std::vector<std::string> render_ahead;
    std::uint32_t take_seed = 1;  // which take of a varied sound plays when
    // Where rendered music is kept between starts; none: it is rendered at every start.
    std::optional<std::filesystem::path> music_cache{};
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
    // On the reserved voice channel; stop_all_effects() stops it too.
    void play_voice(std::string_view name) override;
    void stop_all_effects() override;

    // For the desktop's background/foreground handling.
    void pause_background_music();
    // Once a frame: starts music that waited for its sound to be rendered.
    void poll();

    // True when sound reaches the device: it opened and the player is not muted.
    [[nodiscard]] bool audible() const { return audio_open_ && !muted_; }
    [[nodiscard]] bool audio_open() const { return audio_open_; }
    [[nodiscard]] bool muted() const { return muted_; }
    // When the mixer first handed the device a sample that was not silence; none yet (or
    // silent).
    [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> first_heard() const;

  private:
    struct Effect {
        bool found = false;      // false: missing or a bad recipe (reported once)
        bool plays_out = false;  // praise, which a stop lets finish
        ChunkPtr chunk;
        std::vector<ChunkPtr> takes;  // a varied recipe's other takes
        bool decode_tried = false;
    };
    // The effect's entry, made (and a missing file reported) on first use.
    Effect& effect(std::string_view file);
    // Whether the file has a recording or a good recipe; reports it once when it has neither.
    // Silent players only look for the files, so that nothing is rendered for them.
    bool look_up(std::string_view file);
    void load_music(std::string_view file);
    // The recipe's text of a file that has no recording; none when it has one or no recipe.
    [[nodiscard]] std::optional<std::string> recipe_of(std::string_view file) const;
    // The file's music as kept on disk, when an audible player has it there.
    [[nodiscard]] std::optional<std::filesystem::path> kept_music(std::string_view file) const;
    void start_music();
    void report_once(std::string_view file, const char* what, const char* detail);
    // The effect's chunk, decoded on first use, or one of its takes; null when it cannot play.
    Mix_Chunk* chunk(std::string_view file);
    // Plays `file` on `channel` (-1: the first free one); the channel, or -1.
    int play_on(int channel, std::string_view file, bool loop);
    void apply_effects_volume();
    // On the mixer's thread, after each mix, until something is heard.
    static void listen(void* player, Uint8* stream, int bytes);

    const AssetRoots& roots_;
    bool muted_;
    bool audio_open_ = false;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    unsigned next_effect_id_ = 1;
    SoundBank bank_;
    std::string music_file_;
    bool music_loops_ = false;
    bool music_waits_ = false;  // asked for before its sound was rendered
    bool music_paused_ = false;
    MusicPtr music_;
    std::map<std::string, Effect, std::less<>> effects_;
    TakePicker picker_;
    std::vector<bool> channel_plays_out_;  // by mixer channel: what plays there now lets a stop by
    std::vector<std::unique_ptr<FadeOut>> fades_;  // by mixer channel: the ramp of its stop
    std::set<std::string, std::less<>> reported_;
    std::set<std::string, std::less<>> rendered_ahead_;
    std::atomic<std::chrono::steady_clock::rep> first_heard_{0};  // 0: nothing heard yet
    std::optional<MusicCache> music_cache_;
    std::jthread keep_music_;  // writes rendered music into the cache
    // Last, so that it stops before the bank it renders into goes.
    std::jthread render_ahead_;
};

}  // namespace engine::sdl
