/*
 * Writes each record as one line to the stream given at construction, dropping debug and info
 * records unless verbose is set.
 */
#include "desktop/console_log.h"

namespace desktop {

void ConsoleLog::write(engine::LogLevel level, std::string_view tag, std::string_view text) {
    switch (level) {
        case engine::LogLevel::debug:
        case engine::LogLevel::info:
            if (verbose_) {
                out_ << tag << ": " << text << '\n';
            }
            break;
        // From here up the level's word replaces the tag.
        case engine::LogLevel::warning:
            out_ << "warning: " << text << '\n';
            break;
        case engine::LogLevel::error:
            out_ << "error: " << text << '\n';
            break;
    }
}

}  // namespace desktop
