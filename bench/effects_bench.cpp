// The game's particle effects with their own definitions and textures, at their busiest.
//
//   BM_EffectsStep/spa       one Engine::step() of the spa with the shower's spray following the
//                            hand at its rate, the steam, a cheer and a star burst at once
//   BM_EffectsStep/confetti  one Engine::step() of the dress-up room with its confetti flying
//   BM_EffectsDraw/engine    the spa's effects of that moment drawn through SdlCanvas
//                            (software target)
//   BM_EffectsDraw/bare_sdl  the same quads pushed straight through SDL_RenderGeometry, one call
//                            per effect as the engine batches them
//
// The bursts are started again (untimed) whenever they have finished, so every timed frame
// carries them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/software_target.h"
#include "engine/texture.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game_harness.h"
#include "support/particle_canvas.h"

namespace {

// The resting point of the shower's spray; frame() moves it one point to either side of here.
constexpr engine::Vec2 kOverFace{440, 700};

// The effects of one busy moment on a screen, each restarted when its burst is over.
class BusyEffects {
  public:
    // Sets up either the spa, with two lasting effects and two bursts, or the dress-up room with
    // one burst. The effects belong to the screen's tree; the lists hold plain pointers to them.
    explicit BusyEffects(bool spa) {
        engine::Node* screen = nullptr;
        if (spa) {
            spa_ = game_.enter<spa_screen_playarea>();
            screen = spa_;
            spa_->spray_1->start();
            spa_->steam_effect->start();
            spa_->steam_effect->set_position(560, 620);
            endless_ = {spa_->spray_1, spa_->steam_effect};
            bursts_ = {add(*screen, "ToolCompleteParticle.plist", {358, 560}),
                       add(*screen, "attrection_star.plist", {384, 600})};
        } else {
            screen = game_.enter<Dressup_playarea>();
            bursts_ = {add(*screen, "dress.plist", {384, 560})};
        }
        // Sixty untimed steps let the emitters fill up, so that the first timed frame already
        // carries a crowd of particles.
        for (int i = 0; i < 60; ++i) {
            frame();
        }
    }

    // Advances the game by one step. In the spa the spray is first moved between x 441 and x 439,
    // so its position changes on each call, as under a moving hand.
    void frame() {
        flip_ = !flip_;
        // Null in the dress-up case, which has no spray to move.
        if (spa_ != nullptr) {
            // The spray follows the hand as the spa's move handler places it.
            spa_->spray_1->set_position(kOverFace + engine::Vec2{flip_ ? 1.0f : -1.0f, 0});
        }
        game_.engine().step();
    }

    // Outside the timing: the bursts that are over start again.
    void restart_finished() {
        // A burst that is still flying is left alone, since starting it again would disturb the
        // load being timed. The endless effects are not looked at here.
        for (engine::ParticleEffect* burst : bursts_) {
            if (burst->finished()) {
                burst->start();
            }
        }
    }

    // Sums the particles of both lists as they stand now. BM_EffectsStep calls it after the loop,
    // so its counter describes the last frame and is no average.
    [[nodiscard]] std::size_t live() const {
        std::size_t n = 0;
        for (const auto* list : {&endless_, &bursts_}) {
            for (const engine::ParticleEffect* effect : *list) {
                n += effect->particle_count();
            }
        }
        return n;
    }

    [[nodiscard]] GameHarness& game() { return game_; }

    // The effects, in drawing order among themselves.
    [[nodiscard]] std::vector<engine::ParticleEffect*> effects() const {
        // Endless effects come before bursts. The recording and draw_engine() both walk this list,
        // which keeps the bare batches in the same order as the engine's drawing.
        std::vector<engine::ParticleEffect*> all = endless_;
        all.insert(all.end(), bursts_.begin(), bursts_.end());
        return all;
    }

  private:
    // The screen takes ownership of the effect and the returned pointer is borrowed, so it is good
    // for as long as the effect stays in the tree. The 5000 is its z order among the screen's
    // children.
    static engine::ParticleEffect* add(engine::Node& screen, const char* file, engine::Vec2 at) {
        engine::ParticleEffect* effect =
            screen.add_child(engine::ParticleEffect::create(file), 5000);
        effect->set_position(at);
        return effect;
    }

    GameHarness game_;
    spa_screen_playarea* spa_ = nullptr;
    std::vector<engine::ParticleEffect*> endless_;
    std::vector<engine::ParticleEffect*> bursts_;
    bool flip_ = false;
};

void BM_EffectsStep(benchmark::State& state, bool spa) {
    BusyEffects busy(spa);
    for (auto _ : state) {
        // Restarting is kept off the clock, so the figure covers the frame itself: the spray's
        // move and the engine step.
        state.PauseTiming();
        busy.restart_finished();
        state.ResumeTiming();
        busy.frame();
    }
    state.counters["live_particles"] = static_cast<double>(busy.live());
}
BENCHMARK_CAPTURE(BM_EffectsStep, spa, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectsStep, confetti, false)->Unit(benchmark::kMicrosecond);

// The spa's effects at their busiest moment, through the engine or as bare SDL geometry.
class EffectsPicture {
  public:
    explicit EffectsPicture(SDL_Renderer* renderer)
        : busy_(true),
          renderer_(renderer),
          fonts_(roots_),
          pictures_(fonts_, busy_.game().engine().textures(), 0) {
        canvas_ = std::make_unique<engine::sdl::SdlCanvas>(renderer_, fonts_,
                                                           busy_.game().engine().textures());
        ParticleCanvas recorder;
        for (const engine::ParticleEffect* effect : busy_.effects()) {
            // The effects are visited directly and not through the scene, so the parent's world
            // transform has to be passed in by hand.
            effect->visit(recorder, effect->parent()->node_to_world_transform());
        }
        for (const ParticleCanvas::Batch& batch : recorder.batches) {
            add_bare(batch);
        }
        // One drawing before the timing starts, so that what the canvas prepares on first use is
        // not counted.
        draw_engine();
    }

    // Drops the canvas before the other members go; left to the reverse order of declaration,
    // textures_ and bare_ would be destroyed ahead of it.
    ~EffectsPicture() { canvas_.reset(); }

    void draw_engine() {
        canvas_->begin_frame({768, 1024}, {0, 0, 0, 255});
        // Visits the effects alone, leaving out the rest of the spa screen, because the bare side
        // has no counterpart for it.
        for (const engine::ParticleEffect* effect : busy_.effects()) {
            effect->visit(*canvas_, effect->parent()->node_to_world_transform());
        }
    }

    void draw_bare() const {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Bare& bare : bare_) {
            // Set on each draw and not once at creation, because batches with the same picture
            // share one texture and may differ in blend mode.
            SDL_SetTextureBlendMode(bare.texture, bare.mode);
            SDL_RenderGeometry(renderer_, bare.texture, bare.vertices.data(),
                               static_cast<int>(bare.vertices.size()), bare.indices.data(),
                               static_cast<int>(bare.indices.size()));
        }
    }

    [[nodiscard]] std::size_t quads() const {
        std::size_t n = 0;
        for (const Bare& bare : bare_) {
            // add_bare() pushes four vertices for each particle, so dividing by four gives the
            // particle count.
            n += bare.vertices.size() / 4;
        }
        return n;
    }

  private:
    // One recorded batch, drawn by one call. The texture is borrowed from textures_, or null when
    // the batch has none.
    struct Bare {
        SDL_Texture* texture;
        SDL_BlendMode mode;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    // Makes an SDL texture the first time a picture is asked for and returns the same one
    // afterwards. The key is the address of the engine's texture, so that object has to stay in
    // place while this map is used.
    SDL_Texture* texture_of(const engine::Texture& t) {
        auto it = textures_.find(&t);
        if (it == textures_.end()) {
            const int w = static_cast<int>(t.size.width);
            const int h = static_cast<int>(t.size.height);
            pictures_.prepare_new();
            engine::sdl::SurfacePtr surface = pictures_.take(t, w, h);
            it = textures_
                     .emplace(&t, engine::sdl::TexturePtr(
                                      SDL_CreateTextureFromSurface(renderer_, surface.get())))
                     .first;
            SDL_SetTextureScaleMode(it->second.get(), SDL_ScaleModeLinear);
        }
        return it->second.get();
    }

    void add_bare(const ParticleCanvas::Batch& batch) {
        Bare bare{batch.texture ? texture_of(*batch.texture) : nullptr,
                  batch.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND,
                  {},
                  {}};
        for (const engine::ParticleQuad& q : batch.quads) {
            const double radians = q.rotation * std::numbers::pi / 180.0;
            // c and s already include half the size, so corner signs of -1 and 1 give the full
            // quad. With size 10 and no rotation, c is 5 and s is 0, and the corners lie 5 from
            // the centre.
            const double c = std::cos(radians) * q.size / 2;
            const double s = std::sin(radians) * q.size / 2;
            const double cx = q.position.x;
            // Flips y for SDL. With y pointing down, a positive angle turns clockwise: at 90
            // degrees the top-left corner moves to the top right.
            const double cy = 1024 - q.position.y;
            const SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
            // Indices count from the start of the batch, so they are offset by the vertices
            // already there: the second particle uses 4, 5, 6, 4, 6, 7.
            const auto first = static_cast<int>(bare.vertices.size());
            for (const auto& [ux, uy, tu, tv] : std::array<std::array<float, 4>, 4>{
                     {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}}}) {
                bare.vertices.push_back({{static_cast<float>(cx + ux * c - uy * s),
                                          static_cast<float>(cy + ux * s + uy * c)},
                                         color,
                                         {tu, tv}});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) {
                bare.indices.push_back(first + i);
            }
        }
        bare_.push_back(std::move(bare));
    }

    // Has to stay the first field, since pictures_ is initialised from this game's textures and
    // the effects live in its screen.
    BusyEffects busy_;
    SDL_Renderer* renderer_;
    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
    engine::sdl::Pictures pictures_;  // the bare loop's own copies of the textures
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
    std::map<const engine::Texture*, engine::sdl::TexturePtr> textures_;
    std::vector<Bare> bare_;
};

void BM_EffectsDraw(benchmark::State& state, bool through_engine) {
    std::string error;
    auto target = engine::sdl::SoftwareTarget::create(error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Comes after the target, so that its textures are released before the renderer is.
    EffectsPicture picture(target->renderer());
    for (auto _ : state) {
        through_engine ? picture.draw_engine() : picture.draw_bare();
        // Forces queued draw calls to run within the timed iteration, for both ways of drawing.
        SDL_RenderFlush(target->renderer());
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = static_cast<double>(picture.quads());
}
BENCHMARK_CAPTURE(BM_EffectsDraw, engine, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectsDraw, bare_sdl, false)->Unit(benchmark::kMicrosecond);

}  // namespace
