// Every sound file the game plays, for what makes or checks them all (`quillora sounds`, the
// desktop's sound warm-up, the tests). The music comes first: it is wanted at launch.
#pragma once

#include <array>
#include <string_view>

namespace sound_files {

inline constexpr std::string_view kMusic = "celebrity_mainsound.mp3";

inline constexpr std::array<std::string_view, 18> kAll = {
    kMusic,
    "click.mp3",
    "tap_sound.mp3",
    "play_btn.mp3",
    "level_viewtap.mp3",
    "texture_change.mp3",
    "Particle_sound.mp3",
    "Cream_playing.mp3",
    "shower.mp3",
    "towel_playing.mp3",
    "steam_playing.mp3",
    "ohwow.mp3",
    "cool.mp3",
    "nice1.mp3",
    "pretty.mp3",
    "Perfect.mp3",
    "shutter.mp3",
    "fanfare.mp3",
};

// The heroine's wordless reactions, rendered by the voice synthesiser from
// sounds/voice/NAME.sound.
inline constexpr std::array<std::string_view, 6> kVoices = {
    "voice/giggle.wav", "voice/ooh.wav", "voice/aah.wav",
    "voice/wow.wav",    "voice/yay.wav", "voice/eek.wav",
};

}  // namespace sound_files
