// One frame step of the dress-up screen after all ninety items have been chosen through
// touches: ninety finished cheer effects stay in the screen, the video button pulses and the
// view-scale poll asks the host every frame.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/framework/ItemPanel.h"
#include "game_harness.h"

namespace {

using D = Dressup_playarea;

constexpr engine::Sprite* D::*kButtons[] = {
    &D::hair_button,    &D::dress_button,    &D::dress_down_button,
    &D::earring_button, &D::necklace_button, &D::gloves_button,
    &D::purse_button,   &D::bracelet_button, &D::shoes_button,
};
constexpr framework::Thumbnails D::*kItems[] = {
    &D::hair_items,   &D::dress_items, &D::dress_down_items, &D::earring_items, &D::necklace_items,
    &D::gloves_items, &D::purse_items, &D::bracelet_items,   &D::shoes_items,
};

// Opens every category and chooses each of its ten items, waiting out every lock and slide.
Dressup_playarea* dress_in_everything(GameHarness& game) {
    Dressup_playarea* screen = game.enter<Dressup_playarea>();
    game.step_seconds(0.5);
    for (std::size_t c = 0; c < std::size(kButtons); ++c) {
        game.tap(centre(screen->*kButtons[c]));
        game.step_seconds(1.0);
        for (int k = 1; k <= framework::kItemCount; ++k) {
            if (k == framework::kPageSize + 1) {
                game.tap(centre(screen->item_next_button));
                game.step_seconds(0.8);
            }
            game.tap(centre((screen->*kItems[c])[k]));
            game.step_seconds(1.0);
        }
    }
    return screen;
}

void BM_DressupFrameAfterNinetyChoices(benchmark::State& state) {
    GameHarness game;
    const Dressup_playarea* screen = dress_in_everything(game);
    if (screen == nullptr || screen->shoes_choice != framework::kItemCount) {
        state.SkipWithError("the ninety choices did not all land");
        return;
    }
    for (auto _ : state) {
        game.engine().step();
    }
    state.counters["nodes"] = static_cast<double>(screen->subtree_size());
    state.counters["actions"] = static_cast<double>(game.engine().actions().count());
}
BENCHMARK(BM_DressupFrameAfterNinetyChoices)->Unit(benchmark::kMicrosecond);

// The same screen while a cheer is flying: every second (untimed) the shoes are chosen again,
// so each timed frame carries a live particle effect, a bounce and the touch lock.
void BM_DressupFrameDuringACheer(benchmark::State& state) {
    GameHarness game;
    Dressup_playarea* screen = dress_in_everything(game);
    const engine::Vec2 shoes_10 = centre(screen->shoes_items[framework::kItemCount]);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {
            state.PauseTiming();
            game.touch_down(shoes_10);
            game.touch_up(shoes_10);
            state.ResumeTiming();
        }
        game.engine().step();
    }
    state.counters["nodes"] = static_cast<double>(screen->subtree_size());
}
BENCHMARK(BM_DressupFrameDuringACheer)->Unit(benchmark::kMicrosecond);

}  // namespace
