// The store file parser: never crashes; a bad file is named by line; a good one comes back
// unchanged through serialize.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/file_store.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = engine::FileStore::parse(text, error);
    if (!values) {
        FUZZ_CHECK(error.starts_with("line ") || error.starts_with("larger than"), "'%s'",
                   error.c_str());
        return 0;
    }
    for (const auto& [key, value] : *values) {
        FUZZ_CHECK(engine::FileStore::valid_key(key), "key of %zu bytes", key.size());
    }
    const std::string again = engine::FileStore::serialize(*values);
    std::string again_error;
    const auto reparsed = engine::FileStore::parse(again, again_error);
    FUZZ_CHECK(reparsed && *reparsed == *values, "%s", again_error.c_str());
    return 0;
}
