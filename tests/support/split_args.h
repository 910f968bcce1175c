// A command line written as one string, split at its spaces into the arguments a parser takes.
#pragma once

#include <string_view>
#include <vector>

namespace quillora_test {

inline std::vector<std::string_view> split_args(std::string_view line) {
    std::vector<std::string_view> args;
    while (!line.empty()) {
        const auto space = line.find(' ');
        args.push_back(line.substr(0, space));
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    }
    return args;
}

}  // namespace quillora_test
