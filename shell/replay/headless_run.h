// Where a headless run (a replay or the monkey) keeps its store and writes its trace.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/session/options.h"
#include "shell/session/temp_dir.h"
#include "shell/trace/trace_writer.h"

namespace desktop {

struct HeadlessRun {
    std::optional<TempDir> scratch;                 // set when no --data-dir was given
    std::optional<std::filesystem::path> data_dir;  // nullopt: the settings are kept in memory
    std::ofstream discard;  // never opened: the trace of a run without --trace goes nowhere
    std::unique_ptr<TraceWriter> trace;
};

// --data-dir as data_dir_or_memory gives it (warning on `err`), else a fresh temporary folder
// named after `temp_prefix`; the trace file, else a trace that writes nowhere. Null with
// `error` set.
[[nodiscard]] std::unique_ptr<HeadlessRun> prepare_headless_run(
    const Options& options, const std::optional<std::filesystem::path>& trace_file,
    std::string_view temp_prefix, std::ostream& err, std::string& error);

}  // namespace desktop
