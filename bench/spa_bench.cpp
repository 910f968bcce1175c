// The spa at its busiest: a towel swept over all ten drops every frame (ten new scale actions a
// frame, a few hundred running), steam, shower and sparkle effects running, the cheers of a
// whole spa and a number of finished pluck effects in the tree.
//
//   BM_SpaBusiestFrame/N   one Engine::step() with N finished pluck effects (500 is the
//                          spa's busiest; 0 and 1000 show what finished effects cost)
//   BM_SpaDraw/engine      that frame drawn through the engine and SdlCanvas (software target)
//   BM_SpaDraw/bare_sdl    the same sprites pushed straight through SDL_RenderGeometry
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bare_quads.h"
#include "engine/engine.h"
#include "engine/formats/catalogue.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/placeholder_art.h"
#include "engine/sdl/software_target.h"
#include "engine/sprite.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/state/globals.h"
#include "support/headless_services.h"

namespace {

using engine::sdl::SurfacePtr;

constexpr int kCheers = 14;
constexpr engine::Vec2 kFreeSpot{384, 330};
constexpr engine::Vec2 kOverAllDrops{384, 660};

class BusySpa {
  public:
    explicit BusySpa(int finished_effects) {
        globals::reset_process_state();
        engine::EngineConfig config;
        config.services = services_.all();
        config.asset_roots.add(QUILLORA_ASSETS_DIR);
        std::vector<std::string> errors;
        engine::load_catalogue_dir(QUILLORA_ASSETS_DIR "/catalogue", config.catalogue, errors);
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine_->create_view("bench");
        engine_->run_with_scene(spa_screen_playarea::createScene());
        engine_->step();
        spa =
            dynamic_cast<spa_screen_playarea*>(engine_->running_scene()->children().front().get());

        for (int i = 0; i < kCheers; ++i) {
            spa->complition_particle();
        }
        for (int i = 0; i < finished_effects; ++i) {
            spa->add_child(engine::ParticleEffect::create("eyebrow.plist"))
                ->set_position(300 + static_cast<float>(i % 200), 790);
        }
        // Long enough for every cheer and pluck to end.
        for (int i = 0; i < 240; ++i) {
            engine_->step();
        }
        engine::ParticleDefinition endless;
        endless.duration = -1;
        for (const char* file :
             {"steam.plist", "shower_particle.plist", "multicolor_shine_star copy.plist"}) {
            spa->add_child(std::make_unique<engine::ParticleEffect>(file, endless), 501)
                ->set_position(kOverAllDrops);
        }

        // The first towel in hand, made big enough to cover every drop at once.
        spa->tool_needto_use = 3;
        spa->tool_using = 3;
        spa->towel_1->set_scale(4);
        for (engine::Sprite* drop : spa->water_drops) {
            drop->set_scale(1);
        }
        touch(engine::TouchPhase::began, kFreeSpot);
        // Let the scale actions build up to their steady number.
        for (int i = 0; i < 60; ++i) {
            frame();
        }
    }

    ~BusySpa() {
        engine_.reset();
        globals::reset_process_state();
    }

    void frame() {
        flip_ = !flip_;
        touch(engine::TouchPhase::moved,
              {kOverAllDrops.x + (flip_ ? 1.0f : -1.0f), kOverAllDrops.y});
    }

    [[nodiscard]] engine::Engine& engine() { return *engine_; }

    spa_screen_playarea* spa = nullptr;

  private:
    void touch(engine::TouchPhase phase, engine::Vec2 design) {
        engine_->queue_touch(phase, 0, engine_->world_to_view(design));
        engine_->step();
    }

    HeadlessServices services_;
    std::unique_ptr<engine::Engine> engine_;
    bool flip_ = false;
};

void BM_SpaBusiestFrame(benchmark::State& state) {
    BusySpa busy(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        busy.frame();
    }
    state.counters["actions"] = static_cast<double>(busy.engine().actions().count());
    state.counters["nodes"] = static_cast<double>(busy.spa->subtree_size());
    state.counters["running_effects"] =
        static_cast<double>(busy.engine().active_particle_effects());
}
BENCHMARK(BM_SpaBusiestFrame)->Arg(0)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The busiest frame drawn, and the same sprites as bare SDL draw calls.
class SpaPicture {
  public:
    explicit SpaPicture(SDL_Renderer* renderer)
        : busy_(500), renderer_(renderer), fonts_(roots_), bare_(renderer) {
        canvas_ =
            std::make_unique<engine::sdl::SdlCanvas>(renderer_, fonts_, busy_.engine().textures());
        draw_engine();
        collect(*busy_.engine().running_scene(), engine::Transform::identity());
    }

    ~SpaPicture() { canvas_.reset(); }

    void draw_engine() {
        canvas_->begin_frame({768, 1024}, {0, 0, 0, 255});
        busy_.engine().draw(*canvas_);
    }

    void draw_bare() const { bare_.draw(); }

  private:
    // Every shown sprite in drawing order, with its picture made once.
    void collect(const engine::Node& node, const engine::Transform& parent_to_world) {
        if (!node.visible()) {
            return;
        }
        const engine::Transform world = parent_to_world * node.node_to_parent_transform();
        const auto& children = node.children();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->z_order() < 0; ++i) {
            collect(*children[i], world);
        }
        if (const engine::Texture* t = node.image(); t && node.kind() == "sprite") {
            add_quad(*t, world, node.content_size(), node.opacity());
        }
        for (; i < children.size(); ++i) {
            collect(*children[i], world);
        }
    }

    void add_quad(const engine::Texture& t, const engine::Transform& world, engine::Size size,
                  std::uint8_t opacity) {
        SurfacePtr art =
            engine::sdl::draw_placeholder(t.look, t.name, static_cast<int>(t.size.width),
                                          static_cast<int>(t.size.height), &fonts_);
        bare_.add(art.get(), world, 0, 0, size.width, size.height, {255, 255, 255, opacity});
    }

    BusySpa busy_;
    SDL_Renderer* renderer_;
    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    BareQuads bare_;
};

void BM_SpaDraw(benchmark::State& state, bool through_engine) {
    std::string error;
    auto target = engine::sdl::SoftwareTarget::create(error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    SpaPicture picture(target->renderer());
    for (auto _ : state) {
        through_engine ? picture.draw_engine() : picture.draw_bare();
        SDL_RenderFlush(target->renderer());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_SpaDraw, engine, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpaDraw, bare_sdl, false)->Unit(benchmark::kMillisecond);

}  // namespace
