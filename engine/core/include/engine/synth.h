// Renders a sound recipe (engine/formats/sound_recipe.h) to 16-bit mono PCM at 44.1 kHz.
//
// Each layer sounds once per repeat, or once per note, through its envelope and filters; the
// layers are mixed, echoed, freed of any DC offset and brought to the loudness of their kind as
// the ear weighs it (target_loudness, and the recipe's own trim), never peaking above -1 dBFS. A
// loop or a tune is rendered as one seamless cycle: whatever sounds past the end (a release, an
// echo) is laid over its start, as it would be when the cycle repeats, and a loop's steady tones
// are tuned to a whole number of cycles in its length. Rendering is deterministic: the noise is
// seeded from the layer and the sounding.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/formats/sound_recipe.h"

namespace engine {

inline constexpr int kSampleRate = 44100;

struct RenderedSound {
    std::vector<std::int16_t> samples;
    bool loops = false;
    bool plays_out = false;  // praise: a stop of the effects lets it finish
    // A varied recipe's other takes (the samples above are the first, as written), rendered
    // with it; a player chooses one at each play (engine/sound_variants.h).
    std::vector<std::shared_ptr<const RenderedSound>> takes;
};

[[nodiscard]] RenderedSound render_sound(const SoundRecipe& recipe);
// A varied recipe's take (0: as written): its pitch moved and its noise seeded by the take.
[[nodiscard]] SoundRecipe take_of(const SoundRecipe& recipe, int take);

// The same rendering a piece at a time, for a caller that cannot wait for all of it at once
// (the page, between frames): the same samples as render_sound.
class SoundRender {
  public:
    explicit SoundRender(const SoundRecipe& recipe);
    ~SoundRender();
    SoundRender(const SoundRender&) = delete;
    SoundRender& operator=(const SoundRender&) = delete;

    // Renders soundings (repeats and notes) until about `voice_seconds` of them are done;
    // true once all are.
    bool step(float voice_seconds);
    // Once step() is done: one stage of the finishing (the other takes, the echo, the DC
    // filter, the level, the 16-bit samples), each a single pass over the sound; true once all
    // are done.
    bool finish_some();
    // What is left, then the echo and the level: the finished sound. Call once.
    [[nodiscard]] RenderedSound finish();

  private:
    enum class FinishStage { takes, echo, dc, level, samples, done };
    struct State;
    std::unique_ptr<State> state_;
};

// The loudness (LUFS, engine/loudness.h) a kind is brought to before its recipe's own trim:
// the praise on top, the effects and voices under it, taps a little softer, then the loops, then
// the music. Short sounds are levelled on their momentary maximum, loops and music on their
// integrated loudness.
[[nodiscard]] float target_loudness(SoundKind kind);
// The loudness a rendered sound was levelled on: integrated for a loop, else momentary maximum.
[[nodiscard]] float loudness_lufs(std::span<const std::int16_t> samples, bool loops);

// A WAV file (RIFF, PCM 16-bit mono, 44.1 kHz) holding the samples, and the 44 bytes that
// come before the samples in it.
[[nodiscard]] std::string wav_file_bytes(std::span<const std::int16_t> samples);
[[nodiscard]] std::string wav_header(std::size_t sample_count);

}  // namespace engine
