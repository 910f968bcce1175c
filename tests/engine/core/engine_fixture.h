// An Engine on the headless services with a view and an empty running scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/layer.h"
#include "support/headless_services.h"

namespace engine {

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() : EngineFixture(AssetRoots{}, AssetCatalogue{}) {}
    // Looks files up under `roots`, with `catalogue` for placeholders.
    EngineFixture(AssetRoots roots, AssetCatalogue catalogue) {
        EngineConfig config;
        config.services = services_.all();
        config.asset_roots = std::move(roots);
        config.catalogue = std::move(catalogue);
        engine_ = std::make_unique<Engine>(std::move(config));
        engine_->create_view("test");
        engine_->run_with_scene(Scene::create());
    }

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Scene& scene() { return *engine_->running_scene(); }
    [[nodiscard]] headless::LogCapture& log() { return services_.log; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_->step();
        }
    }

  private:
    HeadlessServices services_{7};
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
