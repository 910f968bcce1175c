// Loads the system's OpenGL driver on a helper thread while the window's display connection
// comes up. Making the window's GL context loads the driver first thing, and with Mesa that
// library (with the LLVM it links) takes tens of milliseconds to map and relocate: a quarter of
// the time before a first frame on a software GL. Loaded ahead, the context finds it in place.
//
// Mesa installs one driver file under many names (each *_dri.so is a link to it), so loading
// swrast_dri.so readies whatever Mesa device the machine has. Where the file is missing or
// another vendor's GL is in use nothing is loaded and nothing changes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::sdl {

// What decides where the Mesa driver is looked for.
struct GlDriverSearch {
    std::optional<std::string> drivers_path;  // LIBGL_DRIVERS_PATH: folders, ':'-separated
    std::optional<std::string> glx_vendor;    // __GLX_VENDOR_LIBRARY_NAME
    bool nvidia_driver = false;               // the proprietary NVIDIA kernel driver is loaded
    std::filesystem::path system_libraries;   // the folder the system's SDL library is in
};

class GlDriverWarmup {
  public:
    // The driver files to try, in order; empty where the GL in use is not Mesa's.
    [[nodiscard]] static std::vector<std::filesystem::path> mesa_driver_files(
        const GlDriverSearch& search);
    // The search as this process finds it: its environment and where libSDL2 was loaded from.
    [[nodiscard]] static GlDriverSearch this_system();

    // Brings up SDL's event subsystem on the calling thread, then loads the first of `files`
    // that exists on a helper thread. The event subsystem opens a library of its own (the
    // message bus) when it starts; started here, it does not wait behind the driver while the
    // window comes up. Held until destruction, as the window's video subsystem holds it.
    explicit GlDriverWarmup(std::vector<std::filesystem::path> files);
    // Waits for the helper; lets go of the library (a GL context keeps its own hold on it).
    ~GlDriverWarmup();
    GlDriverWarmup(const GlDriverWarmup&) = delete;
    GlDriverWarmup& operator=(const GlDriverWarmup&) = delete;

    // Waits for the helper; the file it loaded, if any.
    [[nodiscard]] std::optional<std::filesystem::path> wait();

  private:
    struct Close {
        void operator()(void* library) const;
    };

    std::unique_ptr<void, Close> library_;
    std::optional<std::filesystem::path> loaded_;
    bool events_ = false;
    std::thread thread_;
};

}  // namespace engine::sdl
