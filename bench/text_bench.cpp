// Laying out a line of words of growing length, as the drawn art writes its label into a text
// box (as large as fits, broken into lines when that lets it be larger) and as a label is
// measured. Each should take time in step with the line's length: see the complexity line
// after each family (a long translation once took seconds here).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "engine/sdl/placeholder_art.h"
#include "engine/sdl/text_measurer.h"

namespace {

// Words of the game's own, to `bytes` long.
std::string line_of(std::size_t bytes) {
    std::string line;
    while (line.size() < bytes) {
        line += "Choose a language ";
    }
    line.resize(bytes);
    return line;
}

// The fonts the game draws with: the cut faces when the build made them.
engine::sdl::SdlFonts& fonts() {
    static engine::AssetRoots roots;
#ifdef QUILLORA_FONTS_DIR
    static engine::sdl::SdlFonts fonts(roots, QUILLORA_FONTS_DIR);
#else
    static engine::sdl::SdlFonts fonts(roots);
#endif
    return fonts;
}

// The language popup's title box: 496 × 70 pixels of a 620 × 780 picture.
void BM_TextInBox(benchmark::State& state) {
    const std::string line = line_of(static_cast<std::size_t>(state.range(0)));
    engine::sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, 620, 780, 32, SDL_PIXELFORMAT_ARGB8888));
    for (auto _ : state) {
        engine::sdl::draw_text_in_box(*surface, line, {62, 23, 496, 70}, {200, 75, 158, 255},
                                      fonts());
    }
    state.SetComplexityN(state.range(0));
}

void BM_MeasureLabel(benchmark::State& state) {
    const std::string line = line_of(static_cast<std::size_t>(state.range(0)));
    engine::sdl::SdlTextMeasurer measurer(fonts());
    for (auto _ : state) {
        benchmark::DoNotOptimize(measurer.measure("fonts/Marker Felt.ttf", 40, line));
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_TextInBox)
    ->RangeMultiplier(8)
    ->Range(125, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_MeasureLabel)
    ->RangeMultiplier(8)
    ->Range(125, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
