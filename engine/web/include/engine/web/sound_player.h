// Music and sound effects through the browser's Web Audio: a recording under the asset roots,
// decoded by the browser, or, without one, the sound rendered here from its recipe
// (engine/sound_bank.h) and handed over as samples. The page has no threads: an effect is
// rendered when it is first played (a few milliseconds), the music for some milliseconds by the
// clock each poll() (once a frame, from the frame after the first) until it is done, and handed
// over in the frame after, so that no frame waits long for it.
//
// Browsers keep audio silent until the first touch or key: music asked for before that starts
// then; effects asked for before that are skipped. A file that is missing is reported once and
// plays nothing; one the browser cannot decode plays nothing, as does a bad recipe (reported once).
// Volumes run 0..1 (clamped); effect ids are handed out as on the desktop, whether or not the
// browser lets the effect be heard.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/services.h"
#include "engine/sound_bank.h"
#include "engine/sound_variants.h"

namespace engine::web {

class WebSoundPlayer : public SoundPlayer {
  public:
    // `roots` must outlive the player.
    explicit WebSoundPlayer(const AssetRoots& roots) : bank_(roots) {}

    void play_background_music(std::string_view file, bool loop) override;
    void resume_background_music() override;
    void set_background_music_volume(float volume) override;
    [[nodiscard]] float background_music_volume() const override { return music_volume_; }
    unsigned play_effect(std::string_view file, bool loop) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return effects_volume_; }
    void stop_all_effects() override;
    // On a channel of its own at kVoiceShare of the effects' volume, one line at a time (one
    // asked for while another plays is dropped); stop_all_effects() stops it too.
    void play_voice(std::string_view name) override;

    // The page hidden (everything pauses) or shown again.
    static void set_hidden(bool hidden);
    // Between frames: renders some of the music that was asked for, and starts it when done.
    void poll();

  private:
    // The browser's id for the file (0 when it is missing or unreadable).
    int sound(std::string_view file);
    // One of the takes of the sound `id` of `file`, chosen by the picker; `id` when it has none.
    int take(std::string_view file, int id);

    SoundBank bank_;
    std::string music_file_;
    bool music_loops_ = false;
    bool music_waits_ = false;
    std::map<std::string, int, std::less<>> sounds_;
    std::set<std::string, std::less<>> reported_;
    std::set<int> plays_out_;  // the sounds (praise) that a stop of the effects lets finish
    std::map<int, std::vector<int>> takes_;  // a varied sound's other takes, by its first
    TakePicker picker_{1};
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    unsigned next_effect_id_ = 1;
};

}  // namespace engine::web
