#include "desktop/monkey/monkey_stats.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "game/activities/spa/spa_screen_playarea.h"

namespace desktop {
namespace {

std::string mebibytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The screens where the player chooses items, by the names the summary gives them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kChoosingActivities{{
    {"Makeup_screen_playarea", "makeup"},
    {"Dressup_playarea", "dress-up"},
}};

}  // namespace

void print_summary(const MonkeyStats& stats, std::ostream& out) {
    out << "quillora monkey: seed " << stats.seed << ", " << stats.events << " events (";
    for (std::size_t i = 0; i < kMonkeyEventKinds; ++i) {
        out << (i == 0 ? "" : ", ") << event_kind_name(static_cast<MonkeyEventKind>(i)) << ' '
            << stats.by_kind[i];
    }
    out << ")\n";
    out << "  " << stats.frames << " frames, " << fixed(stats.game_seconds, 1)
        << " s of game time, " << stats.scene_changes << " scene changes\n";
    out << "  screens visited:";
    for (const auto& [screen, count] : stats.visits) {
        out << ' ' << screen << " " << count << ';';
    }
    out << " final screen " << stats.final_screen << '\n';
    out << "  worst frame " << fixed(stats.worst_frame_seconds * 1000.0, 2) << " ms of CPU (frame "
        << stats.worst_frame << ", event " << stats.worst_frame_event << "); peak "
        << stats.peak_nodes << " nodes; peak resident " << mebibytes(stats.peak_resident);
    if (stats.peak_live) {
        out << " (live heap " << mebibytes(*stats.peak_live) << ")";
    }
    out << '\n';
    out << "  " << stats.long_frames << " frames over " << fixed(kLongFrameSeconds * 1000.0, 1)
        << " ms of CPU\n";
    for (const auto& [screen, peaks] : stats.peaks) {
        out << "  screen " << screen << ": peak " << peaks.nodes << " nodes, "
            << mebibytes(peaks.memory) << " in use";
        if (peaks.items_chosen > 0) {
            out << ", " << peaks.items_chosen << " items chosen";
        }
        out << '\n';
    }
    out << "  activities: spa ";
    if (stats.spa_furthest_step > spa_screen_playarea::kSteps) {
        out << "all " << spa_screen_playarea::kSteps << " steps done";
    } else {
        out << "furthest step " << stats.spa_furthest_step << " of " << spa_screen_playarea::kSteps;
    }
    for (const auto& [screen, name] : kChoosingActivities) {
        const auto found = stats.peaks.find(screen);
        out << "; " << name << ' ' << (found == stats.peaks.end() ? 0 : found->second.items_chosen)
            << " items chosen";
    }
    out << '\n';
}

}  // namespace desktop
