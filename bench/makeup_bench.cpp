// One Engine::step() of the makeup screen after a visit's worth of choices: all eighty items
// chosen by touches, so eighty finished cheers stay in the tree, while the open category's
// thumbnails slide between the item panel's pages. The second case adds a thousand more
// finished cheers, which should cost next to nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/headless/harness.h"
#include "engine/particles.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/framework/ItemPanel.h"
#include "game/state/globals.h"
#include "support/temp_dir.h"

namespace {

using S = Makeup_screen_playarea;

// Pointers to members let one table drive the same steps for every category: `tool` is tapped to
// open it once `tool_page` is showing, then `items` are tapped in turn.
struct Category {
    engine::Sprite* S::*tool;
    int tool_page;
    framework::Thumbnails S::*items;
};

// Keep the rows in rising tool_page order, since choose_every_item only pages forward, and the
// necklaces last, since turn_page slides their thumbnails as the open category.
constexpr Category kCategories[] = {
    {&S::lens_tool, 1, &S::lens_items},
    {&S::eye_lash_tool, 1, &S::eye_lash_items},
    {&S::eye_shadow_tool, 1, &S::eye_shadow_items},
    {&S::comb_tool, 2, &S::hair_items},
    {&S::lipstick_tool, 2, &S::lips_items},
    {&S::blusher_tool, 2, &S::blusher_items},
    {&S::earring_tool, 3, &S::earring_items},
    {&S::necklace_tool, 3, &S::necklace_items},
};

constexpr framework::SlotRows kSlots = framework::evenly_spaced_slots(925, 115);
constexpr int kSlideFrames = 48;

// The box is read in world coordinates at the moment of the call, so a tap follows a node that has
// slid since the last one.
engine::Vec2 centre(const engine::Node* node) {
    const engine::Rect box = node->world_bounding_box();
    return {box.mid_x(), box.mid_y()};
}

// Process-wide state is reset before the screen is built and again at the end, so one case's
// choices don't reach the next. data_dir_ is declared before harness_ so that the directory
// outlives the harness using it.
class MakeupBench {
  public:
    explicit MakeupBench(int extra_cheers) {
        globals::reset_process_state();
        engine::headless::HarnessOptions options;
        options.data_dir = data_dir_.path();
        options.asset_roots = {QUILLORA_ASSETS_DIR};
        options.catalogue_dir = QUILLORA_ASSETS_DIR "/catalogue";
        harness_ = std::make_unique<engine::headless::Harness>(options);
        engine::Engine& engine = harness_->engine();
        engine.create_view("bench");
        engine.set_design_resolution({768, 1024}, engine::FitPolicy::exact_fit);
        engine.run_with_scene(Makeup_screen_playarea::createScene());
        harness_->step_frames(1);
        screen_ = harness_->screen<Makeup_screen_playarea>();

        choose_every_item();
        for (int i = 0; i < extra_cheers; ++i) {
            screen_->finel_particle(0.1f);
        }
        // The host answers a banner scale, so the view-scale poll ends as it does on a device.
        harness_->host().set_answer("getScaleLevel", 0.9f);
        // Gives the last cheers time to end before timing starts; the finished_cheers counter
        // shows how many did.
        harness_->step_seconds(5);
    }
    ~MakeupBench() { globals::reset_process_state(); }

    [[nodiscard]] engine::Engine& engine() { return harness_->engine(); }
    [[nodiscard]] Makeup_screen_playarea& screen() { return *screen_; }

    // Slides the necklace thumbnails (the category open last) to the other page.
    void turn_page() {
        // Flips between 0 and 1, so page_ must hold one of the two: 1 gives 0, and the next call
        // gives 1 again.
        page_ = 1 - page_;
        framework::show_page(*screen_, slides_, screen_->necklace_items, page_, kSlots,
                             framework::ParkingRows{780});
    }

  private:
    void tap(const engine::Node* node, double wait) {
        harness_->tap(centre(node));
        harness_->step_seconds(wait);
    }

    void choose_every_item() {
        for (const Category& c : kCategories) {
            // The screen's own page is read again after each tap. Blusher, on page 2 like lipstick
            // before it, needs no tap here.
            while (screen_->tool_page < c.tool_page) {
                tap(screen_->tool_next_button, 0);
            }
            tap(screen_->*c.tool, 0.85);
            for (int k = 1; k <= framework::kItemCount; ++k) {
                // Thumbnails count from 1 and the first five share a page, so the panel is turned
                // once, just before the sixth.
                if (k == 6) {
                    tap(screen_->item_next_button, 0.85);
                }
                tap((screen_->*c.items)[k], 0.75);
            }
        }
        // Start from the page the screen was left on, so the first turn_page really moves the
        // thumbnails.
        page_ = screen_->item_page;
    }

    TempDir data_dir_;
    std::unique_ptr<engine::headless::Harness> harness_;
    Makeup_screen_playarea* screen_ = nullptr;
    framework::Slides slides_;
    int page_ = 0;
};

// Looks at the screen's direct children only; other nodes fail the cast and effects still running
// add nothing.
std::size_t finished_cheers(const Makeup_screen_playarea& screen) {
    std::size_t finished = 0;
    for (const auto& child : screen.children()) {
        if (const auto* effect = dynamic_cast<const engine::ParticleEffect*>(child.get())) {
            finished += effect->finished() ? 1 : 0;
        }
    }
    return finished;
}

void BM_MakeupFrame(benchmark::State& state) {
    MakeupBench bench(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        // Turns the page on frames 0, 48, 96 and so on, the first before any step is timed. The
        // call that starts the slide is left out of the timing, while the steps that carry it are
        // counted.
        if (frame++ % kSlideFrames == 0) {
            state.PauseTiming();
            bench.turn_page();
            state.ResumeTiming();
        }
        bench.engine().step();
    }
    state.counters["finished_cheers"] = static_cast<double>(finished_cheers(bench.screen()));
    state.counters["nodes"] = static_cast<double>(bench.screen().subtree_size());
    state.counters["actions"] = static_cast<double>(bench.engine().actions().count());
}
BENCHMARK(BM_MakeupFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
