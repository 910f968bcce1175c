// An engine on the headless services for tests that script a service the game harness fixes
// (the random source, the store) or that run small test screens of their own.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless.h"
#include "engine/stock/stock_services.h"

// Answers the queued values in turn, then keeps answering the last one.
class ScriptedRandom : public engine::RandomSource {
  public:
    void queue(std::uint32_t value) { values_.push_back(value); }
    std::uint32_t next_u32() override;
    [[nodiscard]] std::uint32_t seed() const override { return 1; }

  private:
    std::deque<std::uint32_t> values_;
    std::uint32_t last_ = 0;
};

// A store in memory that records every write and flush, in order ("temp2=1", "flush").
class RecordingStore : public engine::Store {
  public:
    [[nodiscard]] int get_int(std::string_view key) const override { return values_.get_int(key); }
    void set_int(std::string_view key, int value) override;
    void flush() override;
    // Puts a value in place without recording it (the state left by an earlier launch).
    void preset(std::string_view key, int value) { values_.set_int(key, value); }
    [[nodiscard]] const std::vector<std::string>& writes() const { return writes_; }

  private:
    engine::MemoryStore values_;
    std::vector<std::string> writes_;
};

class ShellEngine {
  public:
    // With `with_view` the view exists already, as the platform glue may leave it.
    explicit ShellEngine(bool with_view = true);
    ~ShellEngine();

    void step(int frames = 1);
    // Touches in design points, each delivered on the frame it runs.
    void touch_down(engine::Vec2 design);
    void touch_up(engine::Vec2 design);
    void tap(engine::Vec2 design);
    void key_back();

    engine::headless::RecordingSoundPlayer sound;
    RecordingStore store;
    engine::headless::ScriptedHost host;
    engine::headless::LogCapture log;
    ScriptedRandom random;
    engine::FixedDevice device;
    engine::headless::EstimatingTextMeasurer text;
    std::unique_ptr<engine::Engine> engine;
};
