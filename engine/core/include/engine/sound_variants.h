// Which take of a varied sound (engine/synth.h, RenderedSound::takes) plays: chosen at random
// from a seed, never the same take of a sound twice in a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class TakePicker {
  public:
    explicit TakePicker(std::uint32_t seed) : state_(seed | 1u) {}

    // The take (0 .. count - 1) that plays the file now.
    std::size_t pick(std::string_view file, std::size_t count);

  private:
    std::uint32_t state_;
    std::map<std::string, std::size_t, std::less<>> last_;
};

}  // namespace engine
