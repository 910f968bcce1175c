// The replay trace: one JSON object per line, each with "t" (seconds of game time) and "type".
//
// Lines are flushed as they are written, so the file holds everything up to a failure even when
// the process then stops abruptly.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/trace/json_line.h"

namespace desktop {

class TraceWriter {
  public:
    // Writes to `out`, which must outlive the writer.
    explicit TraceWriter(std::ostream& out) : out_(&out) {}
    // Null with `error` set when the file cannot be created.
    [[nodiscard]] static std::unique_ptr<TraceWriter> open(const std::filesystem::path& file,
                                                           std::string& error);

    // Where "t" comes from; 0 until set.
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

    // A line with "t" and "type" filled in, for the caller to add fields to and write().
    [[nodiscard]] JsonLine event(std::string_view type) const;
    void write(const JsonLine& line);
    // False once a write failed (disk full, for example).
    [[nodiscard]] bool good() const { return out_->good(); }

  private:
    TraceWriter(std::unique_ptr<std::ofstream> file);

    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_;
    std::function<double()> clock_;
};

}  // namespace desktop
