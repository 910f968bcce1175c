// A voice for the heroine's wordless reactions ("hee-hee", "ooh", "wow"): a source-filter
// synthesiser. A glottal pulse (with a little jitter and breath noise) runs through four formant
// resonators that glide between the targets of the vowels it is given, under a pitch line; a
// syllable may begin with a breathy "h" or a gliding "w" or "y".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/formats/sound_recipe.h"

namespace engine {

// The formant frequencies (Hz) of a vowel at a child's voice, F1 to F4.
[[nodiscard]] const std::array<float, 4>& vowel_formants(Vowel vowel);

// The voice of a `voice` layer's vowels over `hold` seconds, then `release` seconds of its last
// sound dying away, before the layer's envelope and level; `seed` picks its jitter and breath.
[[nodiscard]] std::vector<float> render_voice(const RecipeLayer& layer, float hold,
                                              std::uint32_t seed);

}  // namespace engine
