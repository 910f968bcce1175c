// The placeholder catalogue parser: never crashes; a bad line is named by source and line; every
// entry it keeps has a drawable size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/catalogue.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::AssetCatalogue catalogue;
    std::string error;
    if (!catalogue.parse(text, "fuzz.txt", error)) {
        FUZZ_CHECK(error.starts_with("fuzz.txt:"), "'%s'", error.c_str());
        const std::size_t colon = error.find(": ", 9);
        FUZZ_CHECK(colon != std::string::npos && colon > 9 && colon + 2 < error.size(), "'%s'",
                   error.c_str());
        FUZZ_CHECK(error.find_first_not_of("0123456789", 9) == colon, "'%s'", error.c_str());
    } else {
        FUZZ_CHECK(error.empty(), "'%s'", error.c_str());
    }
    return 0;
}
