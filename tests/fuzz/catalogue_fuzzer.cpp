// The placeholder catalogue parser: never crashes; each bad line is named by source and line,
// with its bytes escaped, and only the first few are named.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/catalogue.h"
#include "engine/formats/text_lines.h"
#include "tests/fuzz/fuzz_check.h"

// Feeds the bytes to the parser and checks its result against its error list: success exactly when
// the list is empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::AssetCatalogue catalogue;
    std::vector<std::string> errors;
    const bool good = catalogue.parse(text, "fuzz.txt", errors);
    FUZZ_CHECK(good == errors.empty(), "%zu errors", errors.size());
    // One entry more than the named lines is allowed.
    FUZZ_CHECK(errors.size() <= engine::BadLines::kNamed + 1, "%zu errors", errors.size());
    for (const std::string& error : errors) {
        FUZZ_CHECK(error.starts_with("fuzz.txt:"), "'%s'", error.c_str());
        // Compared as unsigned, because bytes from 0x80 up may be negative as char and would
        // wrongly count as control bytes.
        FUZZ_CHECK(std::none_of(error.begin(), error.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                   "a control byte in '%s'", error.c_str());
    }
    if (!errors.empty()) {
        const std::string& error = errors.front();
        // "fuzz.txt:" is 9 characters long, so the line number starts at index 9. In "fuzz.txt:12:
        // x" the colon is found at 11, and only digits may come before it.
        const std::size_t colon = error.find(": ", 9);
        FUZZ_CHECK(colon != std::string::npos && colon > 9 && colon + 2 < error.size(), "'%s'",
                   error.c_str());
        FUZZ_CHECK(error.find_first_not_of("0123456789", 9) == colon, "'%s'", error.c_str());
    }
    return 0;
}
