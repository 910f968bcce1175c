// Stock services: what a player gives the game where it has no better source. The window
// player, the replay runner, the monkey and the page all take their random numbers from a
// SeededRandom (the same seed plays the same game), a replay fixes the device's language, and a
// run with no data folder keeps its settings in a MemoryStore.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "engine/services.h"

namespace engine {

// mt19937 seeded with a fixed value.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed = 1) : seed_(seed), rng_(seed) {}
    std::uint32_t next_u32() override { return static_cast<std::uint32_t>(rng_()); }
    [[nodiscard]] std::uint32_t seed() const override { return seed_; }

  private:
    std::uint32_t seed_;
    std::mt19937 rng_;
};

class FixedDevice : public Device {
  public:
    explicit FixedDevice(std::string language = "en") : language_(std::move(language)) {}
    [[nodiscard]] std::string language_code() const override { return language_; }
    void set_language(std::string language) { language_ = std::move(language); }

  private:
    std::string language_;
};

// A store in memory only (for tests that do not look at files, and for a run that has no data
// folder). Refuses the keys a FileStore refuses, so that a test on it cannot pass with a key the
// real store would drop.
class MemoryStore : public Store {
  public:
    [[nodiscard]] int get_int(std::string_view key) const override;
    void set_int(std::string_view key, int value) override;
    void flush() override { ++flushes_; }
    [[nodiscard]] int flushes() const { return flushes_; }

  private:
    std::map<std::string, int, std::less<>> values_;
    int flushes_ = 0;
};

}  // namespace engine
