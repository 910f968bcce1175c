// The store file reader: never crashes; a refused text gives nothing, a bad line is named by its
// number; the good lines come back unchanged through serialize, and the strict reading agrees
// with the tolerant one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/file_store.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::FileStore;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FileStore::Reading reading = FileStore::read(text);
    std::string error;
    const auto strict = FileStore::parse(text, error);
    if (!reading.refused.empty()) {
        FUZZ_CHECK(
            reading.refused.starts_with("line ") || reading.refused.starts_with("larger than"),
            "'%s'", reading.refused.c_str());
        FUZZ_CHECK(reading.values.empty() && reading.bad.empty(), "%zu values kept",
                   reading.values.size());
        FUZZ_CHECK(!strict && error == reading.refused, "'%s'", error.c_str());
        return 0;
    }
    for (const auto& line : reading.bad.named()) {
        FUZZ_CHECK(line.number >= 2 && !line.what.empty(), "line %zu", line.number);
    }
    FUZZ_CHECK(strict.has_value() == reading.bad.empty(), "'%s'", error.c_str());
    for (const auto& [key, value] : reading.values) {
        FUZZ_CHECK(FileStore::valid_key(key), "key of %zu bytes", key.size());
    }
    const std::string again = FileStore::serialize(reading.values);
    std::string again_error;
    const auto reparsed = FileStore::parse(again, again_error);
    FUZZ_CHECK(reparsed && *reparsed == reading.values, "%s", again_error.c_str());
    return 0;
}
