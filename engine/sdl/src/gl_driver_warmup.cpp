/*
 * Loads Mesa's software GL driver on a background thread, so that a later open of the same library
 * finds it already in the process. Facts about the system become an ordered list of candidate
 * files, and the first that exists and loads is kept. The thread writes the result, so wait() and
 * the destructor join it first.
 */
#include "engine/sdl/gl_driver_warmup.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMesaDriver = "swrast_dri.so";

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

std::vector<fs::path> GlDriverWarmup::mesa_driver_files(const GlDriverSearch& search) {
    if (search.nvidia_driver || (search.glx_vendor && *search.glx_vendor != "mesa")) {
        return {};
    }
    std::vector<fs::path> files;
    if (search.drivers_path) {
        std::string_view rest = *search.drivers_path;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // With no colon left, substr takes the whole remainder. "/a::/b" yields the driver in
            // /a, then in /b.
            const std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) {
                files.push_back(fs::path(folder) / kMesaDriver);
            }
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    if (!search.system_libraries.empty()) {
        files.push_back(search.system_libraries / "dri" / kMesaDriver);
    }
    for (const char* folder : {"/usr/lib64/dri", "/usr/lib/dri"}) {
        files.push_back(fs::path(folder) / kMesaDriver);
    }
    return files;
}

GlDriverSearch GlDriverWarmup::this_system() {
    GlDriverSearch search;
    search.drivers_path = env("LIBGL_DRIVERS_PATH");
    search.glx_vendor = env("__GLX_VENDOR_LIBRARY_NAME");
    std::error_code code;
    search.nvidia_driver = fs::exists("/proc/driver/nvidia", code);
    Dl_info info{};
    // Asks the dynamic linker which file holds SDL_Init. A file name without a folder gives an
    // empty path, which mesa_driver_files skips.
    if (dladdr(reinterpret_cast<void*>(&SDL_Init), &info) != 0 && info.dli_fname) {
        search.system_libraries = fs::path(info.dli_fname).parent_path();
    }
    return search;
}

void GlDriverWarmup::Close::operator()(void* library) const {
    dlclose(library);
}

GlDriverWarmup::GlDriverWarmup(std::vector<fs::path> files) {
    // SDL counts initialisations per subsystem, so the destructor gives back only one that
    // succeeded here.
    events_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    thread_ = std::thread([this, files = std::move(files)] {
        for (const fs::path& file : files) {
            std::error_code code;
            if (!fs::exists(file, code)) {
                continue;
            }
            // As the GL loader opens it, so that its own open finds this one.
            if (void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
                library_.reset(library);
                loaded_ = file;
                return;
            }
        }
    });
}

// The join comes first because the thread uses this object, and destroying a joinable std::thread
// terminates the program.
GlDriverWarmup::~GlDriverWarmup() {
    if (thread_.joinable()) {
        thread_.join();
    }
    library_.reset();
    if (events_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

// Blocks until the search ends; empty when no file loaded.
std::optional<fs::path> GlDriverWarmup::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return loaded_;
}

}  // namespace engine::sdl
