// The first frame of each screen after a scene change, drawn through the SDL canvas into a
// 768 × 1024 software target on the real game and its drawn art: the step that replaces the
// scene, making the new screen's pictures (on the worker threads) and drawing them. Timed once
// with every drawing made afresh ("cold", the first start after the art changed) and once with
// the drawings kept on disk by an earlier run ("kept", every later start).
//
// BM_BackToTheHub times the activity selection's first frame on the way back from an activity,
// with the drawings kept on disk and the textures kept within "kept_mib" MiB: -1 keeps every
// one, 0 frees all the hub's while the activity runs, so that each is made again from the disk.
//
// BM_ColdStartThroughScreens follows one start after the art changed: the first screen drawn
// with an empty cache, the loading screen's ten seconds (in which the window player fills the
// cache in the background, "filled" 1; "fill_ms" is how long that took, to compare with the
// loading screen's 10000), then every screen's first frame in turn, each a counter in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/picture_cache_filler.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/software_target.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/Description_screen.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/level_screen.h"
#include "game_harness.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A launched game drawn once on its first screen, ready to change scenes.
class Drawn {
  public:
    explicit Drawn(std::optional<std::filesystem::path> cache,
                   std::size_t kept_textures = engine::sdl::SdlCanvas::kKeptTextures)
        : pictures_(fonts_, game_.engine().textures(), engine::sdl::Pictures::default_workers(),
                    std::move(cache)) {
        std::string error;
        target_ = engine::sdl::SoftwareTarget::create(error);
        canvas_ = std::make_unique<engine::sdl::SdlCanvas>(
            target_->renderer(), fonts_, game_.engine().textures(), &pictures_,
            engine::sdl::SdlCanvas::kPictureBudget, kept_textures);
        draw();
    }

    void draw() {
        canvas_->begin_frame(game_.engine().win_size());
        game_.engine().draw(*canvas_);
        SDL_RenderPresent(target_->renderer());
    }

    GameHarness& game() { return game_; }
    const engine::AssetRoots& roots() const { return roots_; }

  private:
    GameHarness game_;
    engine::AssetRoots roots_{{QUILLORA_ASSETS_DIR}};
    engine::sdl::SdlFonts fonts_{roots_};
    engine::sdl::Pictures pictures_;
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds from the scene change to the end of the new screen's first drawing.
template <class Screen>
double change_to(Drawn& drawn) {
    const Clock::time_point start = Clock::now();
    framework::go_to<Screen>();
    drawn.game().step_frames(1);
    drawn.draw();
    return ms_since(start);
}

template <class Screen>
double first_frame_ms(const std::optional<std::filesystem::path>& cache) {
    Drawn drawn(cache);
    return change_to<Screen>(drawn);
}

template <class Screen>
void BM_FirstFrameAfterSceneChange(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    TempDir dir;
    std::optional<std::filesystem::path> cache;
    if (kept) {
        cache = dir.path();
        first_frame_ms<Screen>(cache);
    }
    for (auto _ : state) {
        state.SetIterationTime(first_frame_ms<Screen>(cache) / 1000.0);
    }
    state.SetLabel(kept ? "kept" : "cold");
}

#define SCENE_CHANGE(Screen)                                                                    \
    BENCHMARK_TEMPLATE(BM_FirstFrameAfterSceneChange, Screen)                                   \
        ->ArgName("kept")                                                                       \
        ->Arg(0)                                                                                \
        ->Arg(1)                                                                                \
        ->UseManualTime()                                                                       \
        ->Iterations(1)                                                                         \
        ->Repetitions(10)                                                                       \
        ->ReportAggregatesOnly(true)                                                            \
        ->ComputeStatistics(                                                                    \
            "max",                                                                              \
            [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }) \
        ->Unit(benchmark::kMillisecond)

SCENE_CHANGE(HelloWorld);
SCENE_CHANGE(level_screen);
SCENE_CHANGE(Description_screen);
SCENE_CHANGE(GamesLink_Screen);
SCENE_CHANGE(spa_screen_playarea);
SCENE_CHANGE(Makeup_screen_playarea);
SCENE_CHANGE(Dressup_playarea);

template <class Activity>
void BM_BackToTheHub(benchmark::State& state) {
    const std::size_t kept = state.range(0) < 0 ? std::numeric_limits<std::size_t>::max()
                                                : static_cast<std::size_t>(state.range(0)) << 20;
    TempDir dir;
    {
        Drawn filling(dir.path());
        change_to<level_screen>(filling);
        change_to<Activity>(filling);
    }
    for (auto _ : state) {
        Drawn drawn(dir.path(), kept);
        change_to<level_screen>(drawn);
        change_to<Activity>(drawn);
        for (int frame = 0; frame < 30; ++frame) {
            drawn.game().step_frames(1);
            drawn.draw();
        }
        state.SetIterationTime(change_to<level_screen>(drawn) / 1000.0);
    }
}

#define BACK_TO_THE_HUB(Activity)                                                     \
    BENCHMARK_TEMPLATE(BM_BackToTheHub, Activity)                                     \
        ->ArgName("kept_mib")                                                         \
        ->Arg(-1)                                                                     \
        ->Arg(static_cast<std::int64_t>(engine::sdl::SdlCanvas::kKeptTextures >> 20)) \
        ->Arg(0)                                                                      \
        ->UseManualTime()                                                             \
        ->Iterations(1)                                                               \
        ->Repetitions(10)                                                             \
        ->ReportAggregatesOnly(true)                                                  \
        ->Unit(benchmark::kMillisecond)

BACK_TO_THE_HUB(spa_screen_playarea);
BACK_TO_THE_HUB(Makeup_screen_playarea);
BACK_TO_THE_HUB(Dressup_playarea);

// Every screen in the order a child meets them.
const std::pair<const char*, double (*)(Drawn&)> kJourney[] = {
    {"HelloWorld", change_to<HelloWorld>},
    {"level_screen", change_to<level_screen>},
    {"Description_screen", change_to<Description_screen>},
    {"GamesLink_Screen", change_to<GamesLink_Screen>},
    {"spa_screen_playarea", change_to<spa_screen_playarea>},
    {"Makeup_screen_playarea", change_to<Makeup_screen_playarea>},
    {"Dressup_playarea", change_to<Dressup_playarea>},
};

void BM_ColdStartThroughScreens(benchmark::State& state) {
    const bool filled = state.range(0) != 0;
    for (auto _ : state) {
        TempDir dir;
        Drawn drawn(dir.path());
        if (filled) {
            const Clock::time_point start = Clock::now();
            engine::sdl::PictureCacheFiller filler(drawn.roots(), drawn.game().engine().catalogue(),
                                                   dir.path());
            filler.wait();
            state.counters["fill_ms"] = ms_since(start);
        }
        double slowest = 0;
        for (const auto& [name, change] : kJourney) {
            const double ms = change(drawn);
            state.counters[name] = ms;
            slowest = std::max(slowest, ms);
        }
        state.SetIterationTime(slowest / 1000.0);
    }
    state.SetLabel(filled ? "filled" : "cold");
}
BENCHMARK(BM_ColdStartThroughScreens)
    ->ArgName("filled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
