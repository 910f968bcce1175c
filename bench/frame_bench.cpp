// One Engine::step() of a busy screen: 500 sprites each pulsing and sliding with a
// repeat-forever sequence of moves and scales, and 50 per-frame timers.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "support/headless_services.h"

namespace {

// A timer body of a single addition, so that the time measured is mostly the cost of calling it.
class Ticker : public engine::Node {
  public:
    void tick(float dt) { elapsed += dt; }
    float elapsed = 0;
};

class FrameBench {
  public:
    // Builds the whole load up front; the timed loop does nothing but step.
    FrameBench(int sprites, int timers) {
        engine::EngineConfig config;
        config.services = services_.all();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine_->create_view("bench");
        auto scene = engine::Scene::create();
        for (int i = 0; i < sprites; ++i) {
            engine::Sprite* sprite = scene->add_child(engine::Sprite::create("bench.png"), i % 7);
            // Fills rows of 25: sprite 26 stands at (30, 50), and 500 sprites make 20 rows.
            sprite->set_position(static_cast<float>(i % 25) * 30, static_cast<float>(i / 25) * 50);
            // Offset lengths, so that the sprites do not all switch steps on the same frame.
            const double length = 0.4 + 0.01 * (i % 13);
            // The moves cancel out and the scale returns to 1, so a sprite never drifts however
            // long the benchmark runs. Lengths run from 0.40 to 0.52 seconds, making a full round
            // 1.6 to 2.08 seconds.
            sprite->run_action(engine::repeat_forever(engine::sequence(
                engine::move_by(length, {12, 0}), engine::scale_to(length, 1.2f),
                engine::move_by(length, {-12, 0}), engine::scale_to(length, 1.0f))));
        }
        for (int i = 0; i < timers; ++i) {
            scene->add_child(std::make_unique<Ticker>())->schedule(&Ticker::tick);
        }
        engine_->run_with_scene(std::move(scene));
    }

    engine::Engine& engine() { return *engine_; }

  private:
    // Declared before the engine, which uses these services, so that they outlive it.
    HeadlessServices services_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_FrameStep(benchmark::State& state) {
    // The first argument is the number of sprites, the second the number of timers.
    FrameBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        bench.engine().step();
    }
    benchmark::DoNotOptimize(bench.engine().frame());
    state.counters["actions"] = static_cast<double>(bench.engine().actions().count());
    state.counters["timers"] = static_cast<double>(bench.engine().scheduler().count());
}
BENCHMARK(BM_FrameStep)->Args({500, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
