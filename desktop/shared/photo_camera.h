// The desktop's photo drawer: the album's subject drawn alone, offscreen with SDL's software
// renderer, its frame filling a picture of the album's photo size, saved as a PNG. The art's
// pictures come from the kept drawings, as for a replay's shots, and are let go after each photo.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/album.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/software_target.h"

namespace desktop {

class PhotoCamera {
  public:
    // `fonts` must outlive the camera.
    explicit PhotoCamera(engine::sdl::SdlFonts& fonts) : fonts_(fonts) {}

    // Needs a running engine (its textures); false with `error` set when the photo cannot be
    // drawn or written.
    bool draw(std::span<const engine::Node* const> subject, engine::Rect frame,
              const std::filesystem::path& file, std::string& error);

    // A photo of the backdrop alone, with no pictures to make.
    bool draw_blank(const std::filesystem::path& file, std::string& error);

  private:
    // The photo target, made the first time.
    bool ready(std::string& error);

    engine::sdl::SdlFonts& fonts_;
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
};

}  // namespace desktop
