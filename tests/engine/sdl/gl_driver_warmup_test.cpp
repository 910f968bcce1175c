// Loading the GL driver ahead: where it is looked for, when it is left alone, and that loading
// or not finding it leaves SDL as it was.
#include "engine/sdl/gl_driver_warmup.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "sdl_fixture.h"

namespace quillora_test {
namespace {

namespace fs = std::filesystem;
using engine::sdl::GlDriverSearch;
using engine::sdl::GlDriverWarmup;

TEST(GlDriverWarmup, LooksInTheDriverPathThenBesideTheSystemLibrariesAndSkipsOtherVendors) {
    const fs::path system = "/usr/lib/x86_64-linux-gnu";
    const std::vector<fs::path> standard{
        system / "dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"};
    // The path list is compared in full, so both the order of the candidates and the absence of
    // extra ones are checked.
    struct Case {
        const char* what;
        GlDriverSearch search;
        std::vector<fs::path> expected;
    };
    // Folders from the driver path come first, in their given order, and the standard places still
    // follow them.
    std::vector<fs::path> with_path{"/opt/a/swrast_dri.so", "/opt/b/swrast_dri.so"};
    with_path.insert(with_path.end(), standard.begin(), standard.end());
    // The search fields are, in order, the driver path, the vendor name, whether NVIDIA's kernel
    // driver is loaded, and SDL's folder. In "/opt/a::/opt/b:" the colons give four parts, two of
    // them empty, which must add no candidate. Another vendor gives an empty list even when a
    // driver path is set.
    const Case cases[] = {
        {"nothing set", {std::nullopt, std::nullopt, false, system}, standard},
        {"driver path, empty parts skipped",
         {"/opt/a::/opt/b:", std::nullopt, false, system},
         with_path},
        {"Mesa named as the vendor", {std::nullopt, "mesa", false, system}, standard},
        {"another vendor named", {"/opt/a", "nvidia", false, system}, {}},
        {"NVIDIA's kernel driver loaded", {std::nullopt, std::nullopt, true, system}, {}},
        {"SDL's folder unknown",
         {std::nullopt, std::nullopt, false, {}},
         {standard.begin() + 1, standard.end()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GlDriverWarmup::mesa_driver_files(c.search), c.expected);
    }
}

TEST(GlDriverWarmup, LoadsTheFirstFileThatLoadsAndHoldsTheEventSubsystemMeanwhile) {
    use_dummy_drivers();
    // A library every test binary has loaded stands in for the driver.
    Dl_info info{};
    // dladdr returns 0 when it fails; otherwise it names the file that holds SDL_Init, which is
    // sure to be loadable here.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&SDL_Init), &info), 0);
    const fs::path library = info.dli_fname;
    TempDir dir;
    const fs::path broken = dir.path() / "swrast_dri.so";
    // This file exists but cannot be loaded, so the search has to get past a bad file as well as a
    // missing one.
    write_file(broken, "not a library");
    const Uint32 events_before = SDL_WasInit(SDL_INIT_EVENTS);
    {
        // Two failures stand before the good library and one more path after it, so the answer
        // shows that the search goes on after a failure and keeps the first success.
        GlDriverWarmup warmup({"/nowhere/swrast_dri.so", broken, library, "/nowhere/else.so"});
        EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
        EXPECT_EQ(warmup.wait(), library);
        EXPECT_EQ(warmup.wait(), library) << "a second wait gives the same answer";
    }
    // The warmup was destroyed at the end of the block above, so its hold on the event subsystem
    // must be released by now.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), events_before);
}

TEST(GlDriverWarmup, FindsNothingWithoutAFileAndDoesNotNeedToBeWaitedFor) {
    use_dummy_drivers();
    {
        GlDriverWarmup warmup({"/nowhere/swrast_dri.so"});
        EXPECT_EQ(warmup.wait(), std::nullopt);
    }
    // Destroyed at the end of the test with no files to try and no call to wait, so the destructor
    // has to finish the work by itself.
    GlDriverWarmup unwaited({});
}

}  // namespace
}  // namespace quillora_test
