/*
 * Picks a run's data folder and its trace target and hands both back in one object; a step that
 * fails returns null.
 */
#include "shell/replay/headless_run.h"

#include "shell/session/game_session.h"

namespace desktop {

std::unique_ptr<HeadlessRun> prepare_headless_run(
    const Options& options, const std::optional<std::filesystem::path>& trace_file,
    std::string_view temp_prefix, std::ostream& err, std::string& error) {
    auto run = std::make_unique<HeadlessRun>();
    if (options.data_dir) {
        run->data_dir = data_dir_or_memory(options, err);
    } else {
        run->scratch = TempDir::create(temp_prefix, error);
        if (!run->scratch) {
            return nullptr;
        }
        run->data_dir = run->scratch->path();
    }
    if (trace_file) {
        run->trace = TraceWriter::open(*trace_file, error);
        if (!run->trace) {
            return nullptr;
        }
    } else {
        // A writer is made here too, so callers can use `trace` without a null check.
        run->trace = std::make_unique<TraceWriter>(run->discard);
    }
    return run;
}

}  // namespace desktop
