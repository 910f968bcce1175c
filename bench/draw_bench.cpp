// One frame of a menu-like scene (a full-screen background, 15 rotated, faded sprites of
// 100–300 points and 3 labels) drawn through the engine and SdlCanvas, against the same
// textures and transforms pushed straight through SDL_RenderGeometry. The pairs run on the
// offscreen software target and, when a display is there (xvfb-run -a), on a window with an
// accelerated renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bare_quads.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/placeholder_art.h"
#include "engine/sdl/software_target.h"
#include "engine/sdl/text_measurer.h"
#include "engine/sdl/window.h"
#include "engine/sprite.h"
#include "support/headless_services.h"

namespace {

using engine::sdl::SurfacePtr;

constexpr int kSprites = 15;
constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr std::array<const char*, 3> kLabels{"Play", "Settings", "More games"};

// The engine with a menu-like scene, and the same scene as bare SDL draw calls.
class MenuScene {
  public:
    // The catalogue is filled before the config is moved into the engine, since the sprites below
    // look their pictures up by those names. build_bare() comes last because it reads the placed
    // nodes, their images and the fonts.
    explicit MenuScene(SDL_Renderer* renderer)
        : renderer_(renderer), fonts_(roots_), text_(fonts_), bare_(renderer) {
        engine::EngineConfig config;
        config.services = services_.all();
        config.services.text = &text_;  // labels measured with the real fonts
        config.catalogue.add("bg.png",
                             {{768, 1024}, {engine::Shape::rect, {246, 214, 232, 255}, "Castle"}});
        for (int i = 0; i < kSprites; ++i) {
            // Widths vary but stay from 100 to 299: sprite 1 gets 137, and sprite 6 gets 122
            // because 222 wraps past 200.
            const float side = 100 + (i * 37) % 200;
            const engine::Shape shape = i % 3 == 0   ? engine::Shape::ellipse
                                        : i % 3 == 1 ? engine::Shape::rounded
                                                     : engine::Shape::rect;
            // The last sprite reaches 60 + 14 * 12 = 228. With more than 17 sprites this would
            // pass 255 and wrap.
            const auto shade = static_cast<std::uint8_t>(60 + i * 12);
            config.catalogue.add(name(i),
                                 {{side, side * 0.8f}, {shape, {shade, 120, 200, 255}, ""}});
        }
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine_->create_view("bench");
        auto scene = engine::Scene::create();
        auto* bg = scene->add_child(engine::Sprite::create("bg.png"));
        bg->set_position(384, 512);
        for (int i = 0; i < kSprites; ++i) {
            auto* s = scene->add_child(engine::Sprite::create(name(i)));
            // Five columns and three rows: sprite 7 is column 2, row 1, at (380, 480).
            s->set_position(80 + (i % 5) * 150, 200 + (i / 5) * 280);
            s->set_rotation(static_cast<float>(i * 23 % 360));
            s->set_scale(0.8f + (i % 4) * 0.1f);
            // Runs from 130 to 242, so that no sprite is fully opaque and blending has real work
            // to do. A seventeenth sprite would overflow the byte.
            s->set_opacity(static_cast<std::uint8_t>(130 + i * 8));
        }
        for (std::size_t i = 0; i < kLabels.size(); ++i) {
            auto* l = scene->add_child(engine::Label::create_with_ttf(kLabels[i], kFont, 40));
            l->set_position(384, 900 - static_cast<float>(i) * 60);
            // build_bare() repeats this colour, the font and the size 40 as literals, so a change
            // here must be made there too.
            l->set_color({60, 20, 90});
        }
        // The raw pointer is taken before ownership moves into the engine; afterwards the local
        // `scene` is empty.
        scene_ = scene.get();
        engine_->run_with_scene(std::move(scene));
        // This is the one step the scene gets. The timed loops draw without stepping, so both
        // sides show the same still picture.
        engine_->step();
        canvas_ = std::make_unique<engine::sdl::SdlCanvas>(renderer_, fonts_, engine_->textures());
        build_bare();
    }

    // Members are destroyed in reverse order, which would take bare_ first. Resetting here lets
    // the canvas go before it, and before the engine and fonts it was made from.
    ~MenuScene() { canvas_.reset(); }

    void draw_engine() {
        canvas_->begin_frame({768, 1024}, {0, 0, 0, 255});
        engine_->draw(*canvas_);
    }

    void draw_bare() const { bare_.draw(); }

  private:
    static std::string name(int i) { return "item-" + std::to_string(i) + ".png"; }

    // The same pictures and transforms as the engine's, made once.
    void build_bare() {
        // Copies direct children alone, so the scene has to stay flat for the two pictures to
        // match. A child that has no image and is no label is passed over.
        for (const auto& child : scene_->children()) {
            const engine::Transform world = child->node_to_world_transform();
            const engine::Size size = child->content_size();
            if (const engine::Texture* t = child->image()) {
                // The art is drawn at the texture's own size, while the quad takes the node's
                // content size; the node's scale and rotation come in through `world`.
                SurfacePtr art =
                    engine::sdl::draw_placeholder(t->look, t->name, static_cast<int>(t->size.width),
                                                  static_cast<int>(t->size.height), &fonts_);
                bare_.add(art.get(), world, 0, 0, size.width, size.height,
                          {255, 255, 255, child->opacity()});
            } else if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
                // Rendered in white so that the vertex colour given to add() supplies the tint. A
                // wrap length of 0 breaks lines at newlines alone.
                SurfacePtr text(TTF_RenderUTF8_Blended_Wrapped(
                    fonts_.get(kFont, 40), label->string().c_str(), {255, 255, 255, 255}, 0));
                bare_.add(text.get(), world, 0, 0, static_cast<float>(text->w),
                          static_cast<float>(text->h), {60, 20, 90, 255});
            }
        }
    }

    // The order of the fields matters: fonts_ is built from roots_ and text_ from fonts_, and the
    // engine is given the address of text_, so it must be destroyed before it.
    SDL_Renderer* renderer_;
    HeadlessServices services_;
    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
    engine::sdl::SdlTextMeasurer text_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    BareQuads bare_;
};

void software_frame(benchmark::State& state, bool through_engine) {
    std::string error;
    auto target = engine::sdl::SoftwareTarget::create(error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Declared after the target, so the scene's textures are destroyed while their renderer still
    // exists.
    MenuScene scene(target->renderer());
    // The canvas makes its pictures on the first frame; time the frames after it.
    scene.draw_engine();
    for (auto _ : state) {
        through_engine ? scene.draw_engine() : scene.draw_bare();
        // SDL may queue draw calls; flushing makes the software renderer do the work inside the
        // timed iteration.
        SDL_RenderFlush(target->renderer());
        benchmark::ClobberMemory();
    }
}

void window_frame(benchmark::State& state, bool through_engine) {
    engine::sdl::WindowOptions options;
    options.size = engine::Size{768, 1024};
    // With vsync on, present() would wait for the display and the time would show its refresh
    // rate.
    options.vsync = false;
    std::string error;
    auto window = engine::sdl::Window::create(options, error);
    // A software fallback is skipped as well, so its times can't be mistaken for those of an
    // accelerated renderer.
    if (!window || window->renderer_name() == "software") {
        state.SkipWithError(window ? "no accelerated renderer" : error.c_str());
        return;
    }
    state.SetLabel(window->renderer_name());
    MenuScene scene(window->renderer());
    scene.draw_engine();
    for (auto _ : state) {
        through_engine ? scene.draw_engine() : scene.draw_bare();
        window->present();
    }
}

BENCHMARK_CAPTURE(software_frame, engine, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(software_frame, bare_sdl, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window_frame, engine, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window_frame, bare_sdl, false)->Unit(benchmark::kMillisecond);

}  // namespace
