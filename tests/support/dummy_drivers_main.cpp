// The main of the suites that open SDL: the dummy video and audio drivers, unless the
// environment chose others, so that a suite run alone needs no display and no sound card. The
// drawings that replays keep between runs go to a fresh folder that is removed at the end, so
// that no test reads a picture kept by an earlier run or fills the user's cache.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string cache = (std::filesystem::temp_directory_path() / "quillora-cache-XXXXXX").string();
    const bool made = mkdtemp(cache.data()) != nullptr;
    if (made) {
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (made) {
        std::error_code code;
        std::filesystem::remove_all(cache, code);
    }
    return status;
}
