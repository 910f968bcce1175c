/*
 * Filters log lines by level and folds repeated ones before they reach the output. write() builds
 * the text and hands it to fold(), which asks continues_group() whether the line is the next one
 * of the repeating group. If it is not, end_group() closes any open group and look_for_group()
 * decides whether the line is shown or held back. Held lines are the last held_ entries of
 * recent_, and held_ stays 0 while a group repeats.
 */
#include "shell/session/console_log.h"

#include <algorithm>

#include "engine/engine.h"

namespace desktop {

namespace {

// Whether the last `length` lines of `lines` each equal the line `period` places before it.
bool repeats_with(const std::deque<std::string>& lines, std::size_t length, std::size_t period) {
    // Also keeps i - period below from running under 0.
    if (length + period > lines.size()) {
        return false;
    }
    for (std::size_t i = lines.size() - length; i < lines.size(); ++i) {
        if (lines[i] != lines[i - period]) {
            return false;
        }
    }
    return true;
}

// Whether the last `length` lines of `lines` repeat earlier ones with some period.
bool repeats_at_all(const std::deque<std::string>& lines, std::size_t length) {
    for (std::size_t period = 1; period <= ConsoleLog::kMaxGroup; ++period) {
        if (repeats_with(lines, length, period)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ConsoleLog::ConsoleLog(std::function<void(std::string_view)> out, bool verbose,
                       std::function<double()> clock)
    : out_(std::move(out)), verbose_(verbose), clock_(std::move(clock)) {}

ConsoleLog::ConsoleLog(std::ostream& out, bool verbose, std::function<double()> clock)
    : ConsoleLog([&out](std::string_view line) { out << line << '\n'; }, verbose,
                 std::move(clock)) {}

ConsoleLog::~ConsoleLog() {
    // At most one of the two steps has work to do, since starting a group sets held_ to 0.
    if (!group_.empty()) {
        end_group();
    }
    for (std::size_t i = recent_.size() - held_; i < recent_.size(); ++i) {
        show(recent_[i]);
    }
}

// Without a running engine the time stands at 0, so the report interval does not elapse and a
// count comes out when its group ends.
double ConsoleLog::game_time() {
    const engine::Engine* engine = engine::Engine::current();
    return engine ? engine->time() : 0.0;
}

void ConsoleLog::write(engine::LogLevel level, std::string_view tag, std::string_view text) {
    switch (level) {
        case engine::LogLevel::debug:
        case engine::LogLevel::info:
            // Dropped before fold(), a hidden line can neither join a group nor break one.
            if (verbose_) {
                fold(std::string(tag) + ": " + std::string(text));
            }
            break;
        case engine::LogLevel::warning:
            fold("warning: " + std::string(text));
            break;
        case engine::LogLevel::error:
            fold("error: " + std::string(text));
            break;
    }
}

void ConsoleLog::fold(std::string line) {
    // Asked before the line is moved away; an empty group_ has no next line to compare with.
    const bool counted = !group_.empty() && continues_group(line);
    if (!group_.empty() && !counted) {
        end_group();
    }
    recent_.push_back(std::move(line));
    // A group of 8 is found by comparing 8 lines with the 8 before them, hence 16.
    if (recent_.size() > 2 * kMaxGroup) {
        recent_.pop_front();
    }
    if (!counted) {
        look_for_group();
    }
}

bool ConsoleLog::continues_group(const std::string& line) {
    if (line != group_[next_]) {
        return false;
    }
    next_ = (next_ + 1) % group_.size();
    if (next_ == 0) {
        ++repeats_;
    }
    if (repeats_ > 0 && clock_() - reported_at_ >= kReportSeconds) {
        show_count();
    }
    return true;
}

void ConsoleLog::end_group() {
    show_count();
    for (std::size_t i = 0; i < next_; ++i) {
        show(group_[i]);
    }
    group_.clear();
    next_ = 0;
}

void ConsoleLog::look_for_group() {
    const std::size_t tail = held_ + 1;
    // A whole group came back: the held lines before it are shown, the group is counted.
    for (std::size_t period = 1; period <= std::min(tail, kMaxGroup); ++period) {
        // The shortest period wins. After A B C, a second A and B are held, and the second C
        // completes period 3.
        if (repeats_with(recent_, period, period)) {
            // Must run before held_ changes, as show_held() finds its first line from it.
            show_held(tail - period);
            group_.assign(recent_.end() - static_cast<std::ptrdiff_t>(period), recent_.end());
            next_ = 0;
            repeats_ = 1;
            reported_at_ = clock_();
            held_ = 0;
            return;
        }
    }
    // Otherwise the longest run of held lines, ending with the new one, that repeats earlier
    // lines stays held; the held lines before it are shown now.
    std::size_t length = tail;
    // After A B C A, a D repeats nothing: length falls to 0, and the held A is shown, then D.
    while (length > 0 && !repeats_at_all(recent_, length)) {
        --length;
    }
    show_held(tail - length);
    held_ = length;
}

void ConsoleLog::show_held(std::size_t count) {
    const std::size_t first = recent_.size() - held_ - 1;
    for (std::size_t i = first; i < first + count; ++i) {
        show(recent_[i]);
    }
}

void ConsoleLog::show_count() {
    if (repeats_ > 0) {
        out_("(repeated " + std::to_string(repeats_) + (repeats_ == 1 ? " time)" : " times)"));
    }
    repeats_ = 0;
    reported_at_ = clock_();
}

void ConsoleLog::show(const std::string& line) {
    out_(line);
}

}  // namespace desktop
