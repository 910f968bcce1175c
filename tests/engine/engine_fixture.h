// An Engine on the headless services with a view and an empty running scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"

namespace engine {

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() : EngineFixture(AssetRoots{}, AssetCatalogue{}) {}
    // Looks files up under `roots`, with `catalogue` for placeholders.
    EngineFixture(AssetRoots roots, AssetCatalogue catalogue) {
        EngineConfig config;
        config.services = {&sound_, &store_, &host_, &log_, &random_, &device_, &text_};
        config.asset_roots = std::move(roots);
        config.catalogue = std::move(catalogue);
        engine_ = std::make_unique<Engine>(std::move(config));
        engine_->create_view("test");
        engine_->run_with_scene(Scene::create());
    }

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Scene& scene() { return *engine_->running_scene(); }
    [[nodiscard]] headless::LogCapture& log() { return log_; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_->step();
        }
    }

  private:
    headless::RecordingSoundPlayer sound_;
    headless::MemoryStore store_;
    headless::ScriptedHost host_;
    headless::LogCapture log_;
    headless::SeededRandom random_{7};
    headless::FixedDevice device_;
    headless::EstimatingTextMeasurer text_;
    // Last: it goes first and may still reach the services while it tears its scene down.
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
