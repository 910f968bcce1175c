#include "desktop/monkey/monkey_stats.h"

#include <cstdio>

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
}

}  // namespace desktop
