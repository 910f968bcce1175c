// A sound as a text recipe: layers of oscillators and noise, each shaped by an envelope, that
// the synthesiser (engine/synth.h) renders to PCM. One statement a line, '#' starts a comment:
//
//   kind tap|effect|praise|loop|music   how loud it plays, and whether it repeats (loop, music)
//   gain DB                        its own trim on its kind's loudness (-20 to +6 dB)
//   length SECONDS                 a loop's length (required for loops); else where it is cut
//   tempo BPM                      the beat that note lengths count in (default 120)
//   echo DELAY GAIN [REPEATS]      the whole sound repeats DELAY seconds later, GAIN quieter
//   vary CENTS [TAKES]             TAKES (default 3) takes of it, pitched up to CENTS apart and
//                                  with their own noise, one chosen at each play
//
//   layer sine|triangle|square|saw|white|pink|voice   starts a layer; what follows shapes it
//     pitch HZ|NOTE [HZ|NOTE SECONDS]             a tone, optionally sweeping to another
//     notes NOTE/BEATS ...                        a tune (r is a rest; /BEATS defaults to 1);
//                                                 C4+E4+G4/2 a chord, A4/1@0.5 half as hard
//     slide SECONDS                               glide from one note to the next
//     gate FRACTION                               how much of each note is held (default 0.9)
//     envelope ATTACK DECAY SUSTAIN RELEASE       seconds, seconds, level 0..1, seconds
//     hold SECONDS                                held before release (default attack + decay)
//     start SECONDS | level 0..1 | duty 0..1      offset, loudness, a square's duty
//     repeat COUNT EVERY                          the layer sounds COUNT times, EVERY s apart
//     vibrato HZ SEMITONES | tremolo HZ DEPTH     wobble of pitch or loudness
//     lowpass HZ [HZ] [Q] | highpass HZ           one-pole filters; a second lowpass figure
//                                                 moves the cutoff there over each sounding, a
//                                                 third makes it a two-pole with that resonance
//     curve straight|round                        the envelope's ramps: straight, or a quarter
//                                                 sine (steady power where they cross)
//   a voice layer (engine/voice.h) says what it utters instead of a pitch:
//     vowels [h|w|y]VOWEL/SECONDS ...             i (ee), e (eh), a (ah), o (oh), u (oo), r rests;
//                                                 h, w, y begin the syllable with that sound
//     intonation HZ|NOTE ...                      the pitch line, spread evenly over the vowels
//     breath 0..1 | jitter 0..0.05                breathiness, and how unsteady each period is
//
// Notes are written C4, F#5 or Bb3 (A4 = 440 Hz). Parse errors name the file and line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class Wave { sine, triangle, square, saw, white, pink, voice };
enum class Vowel { i, e, a, o, u };
enum class Onset { none, h, w, y };
enum class SoundKind { tap, effect, praise, loop, music };

struct RecipeNote {
    float hz = 0;  // 0: a rest
    float beats = 1;
    float velocity = 1;  // how hard it is struck, 0..1
    bool chord = false;  // sounds with the note before it rather than after it
};

struct RecipeSyllable {
    Vowel vowel = Vowel::a;
    Onset onset = Onset::none;
    float seconds = 0.2f;
    bool rest = false;
};

struct RecipeLayer {
    Wave wave = Wave::sine;
    float hz = 440;
    float sweep_to = 0;  // 0: no sweep
    float sweep_time = 0;
    std::vector<RecipeNote> notes;
    float slide = 0;
    float gate = 0.9f;
    float attack = 0.005f, decay = 0.1f, sustain = 0, release = 0.05f;
    float hold = -1;  // negative: attack + decay
    float start = 0;
    float level = 1;
    float duty = 0.5f;
    int repeat = 1;
    float every = 0;
    float vibrato_hz = 0, vibrato_depth = 0;
    float tremolo_hz = 0, tremolo_depth = 0;
    float lowpass = 0, lowpass_to = 0;  // 0: none
    float resonance = 0;                // the low-pass's Q; 0: a gentle one-pole
    bool round = false;                 // the envelope's ramps a quarter sine
    float highpass = 0;
    // A voice layer's utterance.
    std::vector<RecipeSyllable> vowels;
    std::vector<float> intonation;  // Hz; empty: a steady 400 Hz
    float breath = 0.15f;
    float jitter = 0.01f;

    // Seconds the layer's voice utters (the sum of its vowels and rests).
    [[nodiscard]] float vowels_length() const;
    // How long one sounding is held before its release.
    [[nodiscard]] float held() const;
};

struct SoundRecipe {
    SoundKind kind = SoundKind::effect;
    float length = 0;  // 0: until the last layer ends
    float tempo = 120;
    float gain_db = 0;
    float vary_cents = 0;
    int takes = 1;
    std::uint32_t take = 0;  // which take this is: moves its pitch and seeds its noise
    float echo_delay = 0, echo_gain = 0;
    int echo_repeats = 0;
    std::vector<RecipeLayer> layers;

    [[nodiscard]] bool loops() const { return kind == SoundKind::loop || kind == SoundKind::music; }
    // Seconds from the start until the last layer has died away (echo not counted).
    [[nodiscard]] float natural_length() const;
    // The rendered length: a loop's cycle, else the natural length cut at `length`.
    [[nodiscard]] float rendered_length() const;
    // Seconds of voices the synthesiser works through, every take (what rendering costs).
    [[nodiscard]] float voice_seconds() const;
};

// Bounds that keep any recipe cheap to render.
inline constexpr float kMaxSoundSeconds = 60;
inline constexpr float kMaxMusicSeconds = 180;  // a piece of music may run longer
inline constexpr std::size_t kMaxRecipeBytes = 64 * 1024;
inline constexpr std::size_t kMaxLayers = 32;
inline constexpr std::size_t kMaxNotesPerLayer = 2048;
inline constexpr float kMaxVoiceSeconds = 300;
inline constexpr float kMaxMusicVoiceSeconds = 900;

// The recipe, or an error "FILE:LINE: what is wrong".
[[nodiscard]] std::variant<SoundRecipe, std::string> parse_sound_recipe(std::string_view text,
                                                                        std::string_view file);

}  // namespace engine
