// The desktop's log: warnings and errors always go to stderr, the game's debug lines only
// with --verbose.
#pragma once

#include <ostream>

#include "engine/services.h"

namespace desktop {

class ConsoleLog : public engine::LogSink {
  public:
    // `out` must outlive the log.
    ConsoleLog(std::ostream& out, bool verbose) : out_(out), verbose_(verbose) {}

    void write(engine::LogLevel level, std::string_view tag, std::string_view text) override;

  private:
    std::ostream& out_;
    bool verbose_;
};

}  // namespace desktop
