// What a monkey run saw, for its summary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "desktop/monkey/monkey_events.h"

namespace desktop {

struct MonkeyStats {
    std::uint32_t seed = 0;
    long events = 0;
    std::array<long, kMonkeyEventKinds> by_kind{};
    std::uint64_t frames = 0;
    double game_seconds = 0;
    long scene_changes = 0;
    std::map<std::string, long, std::less<>> visits;  // per screen class
    std::string final_screen;
    double worst_frame_seconds = 0;
    std::uint64_t worst_frame = 0;
    long worst_frame_event = 0;
    std::size_t peak_nodes = 0;
    std::size_t peak_resident = 0;
    std::optional<std::size_t> peak_live;  // under the sanitizers
};

void print_summary(const MonkeyStats& stats, std::ostream& out);

}  // namespace desktop
