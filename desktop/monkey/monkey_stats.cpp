/*
 * Turns the finished counters of a monkey run into the text summary, writing straight to the
 * caller's stream and changing nothing in the stats. General totals come first, then the peaks per
 * screen, then progress in the spa, makeup and dress-up activities. Values held as optionals
 * appear only when the run measured them, so the text differs between headless, windowed and
 * sanitizer runs. The makeup and dress-up lines are driven by one table, whose screen names are
 * looked up in the maps the run filled.
 */
#include "desktop/monkey/monkey_stats.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "game/activities/dressup/DressupCategory.h"
#include "game/activities/makeup/MakeupCategory.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/framework/ItemPanel.h"

namespace desktop {
namespace {

std::string mebibytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Formats through snprintf so that the stream's own precision and flags stay as the caller left
// them.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The screens where the player chooses items, by the names the summary gives them, and how
// many items each has.
struct ChoosingActivity {
    // Has to match the key used in the peaks and items maps exactly: a name that differs is not an
    // error, it just reads as nothing chosen.
    std::string_view screen;
    std::string_view name;
    std::size_t items;
};
constexpr std::array<ChoosingActivity, 2> kChoosingActivities{{
    {"Makeup_screen_playarea", "makeup", kMakeupCategoryCount* framework::kItemCount},
    {"Dressup_playarea", "dress-up", kDressupCategoryCount* framework::kItemCount},
}};

}  // namespace

void print_summary(const MonkeyStats& stats, std::ostream& out) {
    out << "quillora monkey: seed " << stats.seed << ", " << stats.events << " events (";
    // The index doubles as the enum value, so the kinds must stay numbered from 0 without gaps and
    // agree with kMonkeyEventKinds.
    for (std::size_t i = 0; i < kMonkeyEventKinds; ++i) {
        out << (i == 0 ? "" : ", ") << event_kind_name(static_cast<MonkeyEventKind>(i)) << ' '
            << stats.by_kind[i];
    }
    out << ")\n";
    out << "  " << stats.frames << " frames, " << fixed(stats.game_seconds, 1)
        << " s of game time, " << stats.scene_changes << " scene changes\n";
    out << "  screens visited:";
    // The map is sorted, so screens come out by name and not in the order they were visited.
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
    // The limit of 1/60 s prints rounded as 16.7 ms.
    out << "  " << stats.long_frames << " frames over " << fixed(kLongFrameSeconds * 1000.0, 1)
        << " ms of CPU\n";
    if (stats.worst_draw_seconds > 0) {
        out << "  in a window: worst drawing " << fixed(stats.worst_draw_seconds * 1000.0, 2)
            << " ms of CPU\n";
    }
    if (stats.final_textures && stats.final_picture_bytes && stats.final_memory) {
        out << "  in a window at the end: " << *stats.final_textures << " textures held, "
            << mebibytes(*stats.final_picture_bytes) << " of pictures, ";
        // Tests presence, not value: a measured 0 still prints as 0.0 MiB.
        if (stats.final_unclaimed_bytes) {
            out << mebibytes(*stats.final_unclaimed_bytes) << " made ahead and not drawn, ";
        }
        out << mebibytes(*stats.final_memory) << " in use\n";
    }
    // Each figure is a high of its own, so the nodes and memory on one line may come from
    // different moments or visits.
    for (const auto& [screen, peaks] : stats.peaks) {
        out << "  screen " << screen << ": peak " << peaks.nodes << " nodes, "
            << mebibytes(peaks.memory) << " in use";
        if (peaks.textures) {
            out << ", " << *peaks.textures << " textures";
        }
        if (peaks.picture_bytes) {
            out << " (" << mebibytes(*peaks.picture_bytes) << " of pictures)";
        }
        if (peaks.items_chosen > 0) {
            out << ", " << peaks.items_chosen << " items chosen";
        }
        out << '\n';
    }
    out << "  activities: spa ";
    // The step is the one being worked on, so with 17 steps a value of 17 prints "furthest step 17
    // of 17" with the last still undone, and only 18 prints "all 17 steps done".
    if (stats.spa_furthest_step > spa_screen_playarea::kSteps) {
        out << "all " << spa_screen_playarea::kSteps << " steps done";
    } else {
        out << "furthest step " << stats.spa_furthest_step << " of " << spa_screen_playarea::kSteps;
    }
    for (const ChoosingActivity& activity : kChoosingActivities) {
        const auto found = stats.peaks.find(activity.screen);
        out << "; " << activity.name << ' '
            << (found == stats.peaks.end() ? 0 : found->second.items_chosen) << " items chosen";
    }
    out << '\n';
    out << "  spa steps completed:";
    // Steps count from 1 and slot 0 stays unused, so kSteps must remain below the size of
    // spa_completed.
    for (int step = 1; step <= spa_screen_playarea::kSteps; ++step) {
        out << ' ' << step << 'x' << stats.spa_completed[static_cast<std::size_t>(step)];
    }
    out << '\n';
    for (const ChoosingActivity& activity : kChoosingActivities) {
        const auto found = stats.items.find(activity.screen);
        // A set holds each picture once: choosing the same one three times adds three to
        // items_chosen but one here.
        const std::size_t distinct = found == stats.items.end() ? 0 : found->second.size();
        out << "  " << activity.name << " distinct items: " << distinct << " of " << activity.items
            << ':';
        if (found != stats.items.end()) {
            // '|' between the names, which may hold spaces.
            const char* between = " ";
            // A space before the first name and a bar before the others gives ": a|b" with no
            // trailing separator.
            for (const std::string& item : found->second) {
                out << between << item;
                between = "|";
            }
        }
        out << '\n';
    }
}

}  // namespace desktop
