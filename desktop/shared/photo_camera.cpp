#include "desktop/shared/photo_camera.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/pictures.h"

namespace desktop {
namespace {

// Behind her figure where no room is drawn: the game's light pink.
constexpr engine::Color4B kBackdrop{255, 232, 242, 255};

}  // namespace

bool PhotoCamera::ready(std::string& error) {
    if (!target_) {
        target_ = engine::sdl::SoftwareTarget::create(engine::PhotoAlbum::kPhotoWidth,
                                                      engine::PhotoAlbum::kPhotoHeight, error);
    }
    return target_ != nullptr;
}

bool PhotoCamera::draw_blank(const std::filesystem::path& file, std::string& error) {
    if (!ready(error)) {
        return false;
    }
    SDL_SetRenderDrawColor(target_->renderer(), kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderClear(target_->renderer());
    SDL_RenderPresent(target_->renderer());
    return target_->save_png(file, error);
}

bool PhotoCamera::draw(std::span<const engine::Node* const> subject, engine::Rect frame,
                       const std::filesystem::path& file, std::string& error) {
    engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr) {
        error = "no game is running";
        return false;
    }
    if (frame.size.width <= 0 || frame.size.height <= 0) {
        error = "the frame is empty";
        return false;
    }
    if (!ready(error)) {
        return false;
    }
    // The pictures are made afresh for each photo and dropped after it, from the kept drawings
    // on disk: a photo is rare, and pictures kept for every look photographed would only grow.
    // On this thread: a pool of workers started for every photo would leave memory behind.
    engine::sdl::Pictures pictures(fonts_, engine->textures(), 0,
                                   engine::sdl::PictureCache::default_dir());
    engine::sdl::SdlCanvas canvas(target_->renderer(), fonts_, engine->textures(), &pictures);
    canvas.begin_frame(frame.size, kBackdrop);
    const engine::Transform to_frame =
        engine::Transform::translation(-frame.origin.x, -frame.origin.y);
    for (const engine::Node* node : subject) {
        const engine::Transform parent = node->parent() ? node->parent()->node_to_world_transform()
                                                        : engine::Transform::identity();
        node->visit(canvas, to_frame * parent);
    }
    SDL_RenderPresent(target_->renderer());
    return target_->save_png(file, error);
}

}  // namespace desktop
