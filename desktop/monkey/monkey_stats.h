// What a monkey run saw, for its summary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "desktop/monkey/monkey_events.h"

namespace desktop {

// The highs of one screen class over all its visits, after every event.
struct ScreenPeaks {
    std::size_t nodes = 0;
    std::size_t memory = 0;  // memory_in_use(): the live heap under the sanitizers, else resident
    long items_chosen = 0;   // "texture_change.mp3" effects while it ran: a makeup or dress-up pick
    std::optional<std::size_t> textures;       // in a window: the SDL textures the canvas held
    std::optional<std::size_t> picture_bytes;  // and the bytes of its pictures' textures
};

// A frame over this much CPU is counted; one over kSlowFrameSeconds stops the run.
inline constexpr double kLongFrameSeconds = 1.0 / 60.0;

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
    long long_frames = 0;           // over kLongFrameSeconds
    double worst_draw_seconds = 0;  // in a window: the most CPU one frame\'s drawing took
    std::map<std::string, ScreenPeaks, std::less<>> peaks;  // per screen class
    int spa_furthest_step = 0;  // the highest tool_needto_use seen; 18 once all 17 are done
    std::array<long, 18> spa_completed{};  // [n]: how often step n (1..17) was completed
    // Per screen class: the pictures an item sound put on (the distinct items chosen).
    std::map<std::string, std::set<std::string>, std::less<>> items;
    std::size_t peak_nodes = 0;
    std::size_t peak_resident = 0;
    std::optional<std::size_t> peak_live;  // under the sanitizers
    // In a window: the textures the canvas held at the end, the bytes of its pictures', those
    // of the pictures made ahead and not drawn yet, and memory_in_use() then.
    std::optional<std::size_t> final_textures;
    std::optional<std::size_t> final_picture_bytes;
    std::optional<std::size_t> final_unclaimed_bytes;
    std::optional<std::size_t> final_memory;
};

void print_summary(const MonkeyStats& stats, std::ostream& out);

}  // namespace desktop
