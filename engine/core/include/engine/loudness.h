// Loudness as the ear hears it (ITU-R BS.1770): the signal K-weighted (a high shelf for the
// head, a low cut), its mean square in LUFS. A short sound is heard by its loudest 400 ms (the
// momentary maximum, a shorter sound padded with silence); a loop or a tune by its integrated
// loudness (400 ms blocks gated at -70 LUFS and 10 LU under their mean), round its seam.
#pragma once

#include <span>

namespace engine {

[[nodiscard]] float momentary_max_lufs(std::span<const float> samples);
[[nodiscard]] float integrated_lufs(std::span<const float> samples, bool circular);

}  // namespace engine
