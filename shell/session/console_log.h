// The desktop's log: warnings and errors always go to stderr, the game's debug lines only
// with --verbose.
//
// A line that keeps coming back, alone or as part of a group of up to kMaxGroup lines that
// repeats (the hub writes the same three lines every frame), is shown once; its repeats are
// then counted and the count is shown every kReportSeconds, as "(repeated 300 times)", so that
// a new line stands out. A line that breaks the repetition is shown at once, after the count so
// far and after the lines of a group it broke off halfway. The trace and the tests' log sinks
// see every line: only the console folds them.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services.h"

namespace desktop {

class ConsoleLog : public engine::LogSink {
  public:
    static constexpr std::size_t kMaxGroup = 8;
    static constexpr double kReportSeconds = 5.0;

    // Each line shown goes to `out`, without its newline. `clock` gives the seconds the report
    // interval is measured in; by default the running game's time.
    ConsoleLog(std::function<void(std::string_view)> out, bool verbose,
               std::function<double()> clock = game_time);
    // Lines to `out`, which must outlive the log.
    ConsoleLog(std::ostream& out, bool verbose, std::function<double()> clock = game_time);
    // Shows what is still held back: the last count and a group's lines cut off halfway.
    ~ConsoleLog() override;
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    void write(engine::LogLevel level, std::string_view tag, std::string_view text) override;

  private:
    static double game_time();

    void fold(std::string line);
    // While a group repeats: true when `line` is its next line (and is counted).
    bool continues_group(const std::string& line);
    // Ends a repetition: shows the count and the lines of the group seen since its last start.
    void end_group();
    // While looking for a repetition: holds back the new last line of `recent_` when it, with
    // the lines held back before it, repeats earlier lines; starts a group once a whole one has.
    void look_for_group();
    // Shows the first `count` of the held lines before the newest line.
    void show_held(std::size_t count);
    void show_count();
    void show(const std::string& line);

    std::function<void(std::string_view)> out_;
    bool verbose_;
    std::function<double()> clock_;
    // The last lines written, shown or not, oldest first; the last `held_` are not shown yet.
    std::deque<std::string> recent_;
    std::size_t held_ = 0;
    // The repeating group, the position of the next line expected in it, and the whole repeats
    // not yet reported.
    std::vector<std::string> group_;
    std::size_t next_ = 0;
    long repeats_ = 0;
    double reported_at_ = 0;
};

}  // namespace desktop
