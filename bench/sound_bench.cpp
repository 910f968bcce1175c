// Rendering the game's sounds from their recipes: each sound alone, and all of them with the
// heroine's voices as the window player's worker renders them at start-up (parsing included).
// "pcm_bytes" is the memory all the rendered samples take.
#include <benchmark/benchmark.h>

#include <map>
#include <span>
#include <string>
#include <variant>

#include "engine/formats/sound_recipe.h"
#include "engine/sound_bank.h"
#include "engine/synth.h"
#include "game/state/sound_files.h"

namespace {

// Built on the first call and shared by every later lookup.
const engine::AssetRoots& roots() {
    static const engine::AssetRoots assets({QUILLORA_ASSETS_DIR});
    return assets;
}

// A recipe that can't be found or read comes back as empty text, leaving the parser to accept or
// refuse it.
std::string recipe_text(std::string_view file) {
    const auto path = roots().find(engine::SoundBank::recipe_file(file));
    return path ? engine::read_file(*path).value_or("") : "";
}

// Reading and parsing happen once, before the loop, so only rendering is timed. A parse error ends
// this case with the parser's message.
void BM_RenderSound(benchmark::State& state, std::string_view file) {
    const auto parsed = engine::parse_sound_recipe(recipe_text(file), file);
    if (!std::holds_alternative<engine::SoundRecipe>(parsed)) {
        state.SkipWithError(std::get<std::string>(parsed).c_str());
        return;
    }
    const auto& recipe = std::get<engine::SoundRecipe>(parsed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::render_sound(recipe));
    }
    state.counters["seconds"] = recipe.rendered_length();
}

void BM_RenderEverySound(benchmark::State& state) {
    // Files are read ahead so the loop times no disk access. Keying by name means a file in both
    // lists is rendered once.
    std::map<std::string, std::string> texts;
    for (const auto& files :
         {std::span(sound_files::kAll.data(), sound_files::kAll.size()),
          std::span(sound_files::kVoices.data(), sound_files::kVoices.size())}) {
        for (std::string_view file : files) {
            texts[std::string(file)] = recipe_text(file);
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Starts again on each pass, so the counter reports one full set of sounds, not the sum
        // over iterations.
        bytes = 0;
        for (const auto& [file, text] : texts) {
            const auto parsed = engine::parse_sound_recipe(text, file);
            const auto sound = engine::render_sound(std::get<engine::SoundRecipe>(parsed));
            bytes += sound.samples.size() * sizeof(std::int16_t);
            // Takes hold samples of their own: 1000 samples plus two takes of 500 come to 2000
            // samples, or 4000 bytes.
            for (const auto& take : sound.takes) {
                bytes += take->samples.size() * sizeof(std::int16_t);
            }
        }
    }
    state.counters["pcm_bytes"] = static_cast<double>(bytes);
}

int register_each() {
    // Each benchmark keeps the string_view until it runs, so the names in kAll must live that
    // long.
    for (std::string_view file : sound_files::kAll) {
        benchmark::RegisterBenchmark(("BM_RenderSound/" + std::string(file)).c_str(),
                                     BM_RenderSound, file)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
// The value is never read; initialising it is what makes register_each run during static
// initialisation.
const int registered = register_each();

}  // namespace

BENCHMARK(BM_RenderEverySound)->Unit(benchmark::kMillisecond);
