/*
 * Writes trace lines to a stream it either borrows or owns: out_ is used for writing in both
 * cases, and file_ is set only when open() made the stream.
 */
#include "shell/trace/trace_writer.h"

#include <cerrno>
#include <cstring>

namespace desktop {

// file_ is declared before out_ and so is initialised first, which lets out_ read it.
TraceWriter::TraceWriter(std::unique_ptr<std::ofstream> file)
    : file_(std::move(file)), out_(file_.get()) {}

std::unique_ptr<TraceWriter> TraceWriter::open(const std::filesystem::path& file,
                                               std::string& error) {
    auto stream = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        error = "cannot write the trace " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<TraceWriter>(new TraceWriter(std::move(stream)));
}

JsonLine TraceWriter::event(std::string_view type) const {
    JsonLine line;
    // The time is taken here, not at write().
    line.field("t", clock_ ? clock_() : 0.0).field("type", type);
    return line;
}

void TraceWriter::write(const JsonLine& line) {
    *out_ << line.str() << '\n';
    out_->flush();
}

}  // namespace desktop
