// The drawn art's template filling-in, with parts. The input is a template and its parts: the
// text before the first line "@@ NAME" is the template, each such line starts the part NAME,
// and the part "values" holds KEY=VALUE lines given to the template beside the built-in ones.
// Never crashes and always ends (libFuzzer's timeout is the check of the work limits); a
// failure says why, and no filling-in reads more parts than its limit allows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formats/art.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

std::map<std::string, std::string> split_files(std::string_view text) {
    std::map<std::string, std::string> files;
    std::string* into = &files[""];
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text = end < text.size() ? text.substr(end + 1) : std::string_view{};
        if (line.starts_with("@@ ")) {
            into = &files[std::string(line.substr(3))];
        } else {
            *into += line;
            *into += '\n';
        }
    }
    return files;
}

Values values_of(const std::map<std::string, std::string>& files) {
    Values values{{"width", "120"},
                  {"height", "80"},
                  {"fill", "#804020"},
                  {"label", "Go &amp; play"},
                  {"n", "3"}};
    const auto it = files.find("values");
    std::string_view text = it == files.end() ? std::string_view{} : std::string_view(it->second);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text = end < text.size() ? text.substr(end + 1) : std::string_view{};
        if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            values.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = split_files(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t reads = 0;
    const engine::ArtPartReader parts = [&](const std::string& file,
                                            std::string& error) -> const std::string* {
        ++reads;
        const auto it = files.find(file);
        if (file.empty() || it == files.end()) {
            error = "no part '" + file + "'";
            return nullptr;
        }
        return &it->second;
    };
    std::string out;
    std::string error;
    const bool ok = engine::expand_art_template(files.at(""), values_of(files), out, error, parts);
    FUZZ_CHECK(ok == error.empty(), "ok %d, error '%s'", ok, error.c_str());
    FUZZ_CHECK(reads <= engine::kMaxArtParts, "%zu parts read", reads);
    return 0;
}
