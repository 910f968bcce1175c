// The headless services an engine runs on in the suites and the benchmarks: sounds recorded, a
// store in memory, a scripted host, log lines captured, a seeded random source, a fixed device
// and estimated text sizes. Declare it before the engine that uses it: the engine goes first
// and may still reach the services while it tears its scene down.
#pragma once

#include <cstdint>

#include "engine/headless/headless.h"
#include "engine/services.h"
#include "engine/stock/stock_services.h"

struct HeadlessServices {
    explicit HeadlessServices(std::uint32_t seed = 1) : random(seed) {}

    // All of them; a fixture may put its own host or text measurer in their place.
    [[nodiscard]] engine::Services all() {
        return {&sound, &store, &host, &log, &random, &device, &text};
    }

    engine::headless::RecordingSoundPlayer sound;
    engine::MemoryStore store;
    engine::headless::ScriptedHost host;
    engine::headless::LogCapture log;
    engine::SeededRandom random;
    engine::FixedDevice device;
    engine::headless::EstimatingTextMeasurer text;
};
