/*
 * Checks how much of a file read_file returns under a byte limit: the whole file if it fits,
 * otherwise the limit plus one byte, and everything when the limit is kWholeFile. Each case writes
 * a file of known bytes into a temporary folder, reads it back and compares the result with a
 * prefix of what was written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// With a limit, read_bytes is the smaller of file_bytes and max_bytes + 1, so 100000 bytes under a
// limit of 0 still give 1.
struct ReadCase {
    std::size_t file_bytes;
    std::size_t max_bytes;
    std::size_t read_bytes;
};

class ReadFileLimit : public testing::TestWithParam<ReadCase> {};

// A parser with a limit needs to see one byte past it, never the whole of a huge file.
TEST_P(ReadFileLimit, StopsOneBytePastTheLimit) {
    const TempDir dir;
    const auto file = dir.path() / "data.plist";
    std::string bytes(GetParam().file_bytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    // The stream is a temporary, so the file is flushed and closed before read_file opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    const auto text = read_file(file, GetParam().max_bytes);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, bytes.substr(0, GetParam().read_bytes));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadFileLimit,
                         testing::Values(ReadCase{0, 10, 0}, ReadCase{10, 10, 10},
                                         ReadCase{11, 10, 11}, ReadCase{100000, 10, 11},
                                         ReadCase{100000, 0, 1}, ReadCase{70000, 40000, 40001},
                                         ReadCase{70000, kWholeFile, 70000}),
                         [](const auto& info) {
                             const ReadCase& c = info.param;
                             return "File" + std::to_string(c.file_bytes) +
                                    (c.max_bytes == kWholeFile
                                         ? std::string("_NoLimit")
                                         : "_Limit" + std::to_string(c.max_bytes));
                         });

}  // namespace
}  // namespace engine
