// Line by line reading of the text files a person may edit with any editor: the catalogue, the
// word tables and the store. A byte-order mark at the start is skipped, a line ends at "\n"
// with or without a "\r" before it, and the blanks around a line (spaces, tabs, '\r') are left
// out. A bad line is left out alone and noted in BadLines, which names a file's first few bad
// lines and counts the rest, so that a file of garbage gives a handful of messages rather than
// one a line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kBlanks = " \t\r";

[[nodiscard]] std::string_view trim_blanks(std::string_view text);

// Calls `each(number, line)` for every line of `text`, numbered from 1, with its blanks trimmed.
void for_each_line(std::string_view text,
                   const std::function<void(std::size_t number, std::string_view line)>& each);

// `text` with its control bytes written as escapes ("\n", "\t", "\r", "\x1b"), so that a
// message quoting a file's bytes shows them instead of acting on the terminal.
[[nodiscard]] std::string escaped(std::string_view text);

class BadLines {
  public:
    static constexpr std::size_t kNamed = 5;

    struct Line {
        std::size_t number;
        std::string what;
    };

    void add(std::size_t number, std::string what);

    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] std::size_t count() const { return count_; }
    // The first kNamed bad lines, in file order.
    [[nodiscard]] const std::vector<Line>& named() const { return named_; }

    // "SOURCE:N: what" + `after` for each named line, then "SOURCE: N more bad lines" + `after`
    // when there were more; SOURCE is escaped.
    [[nodiscard]] std::vector<std::string> messages(std::string_view source,
                                                    std::string_view after = {}) const;

  private:
    std::vector<Line> named_;
    std::size_t count_ = 0;
};

}  // namespace engine
