// The sound recipe parser, then the synthesiser on what it accepts. Never crashes; bad input is
// named by file and line; a rendered sound never clips and lasts as long as its recipe says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "engine/formats/sound_recipe.h"
#include "engine/synth.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::parse_sound_recipe(text, "fuzz.sound");
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        FUZZ_CHECK(error->starts_with("fuzz.sound:") && error->find(": ", 11) != std::string::npos,
                   "'%s'", error->c_str());
        return 0;
    }
    const auto& recipe = std::get<engine::SoundRecipe>(parsed);
    // Long recipes are valid but slow; the renderer's paths are all reached by short ones.
    if (recipe.voice_seconds() > 2 || recipe.rendered_length() > 4) {
        return 0;
    }
    const engine::RenderedSound sound = engine::render_sound(recipe);
    const auto expected = static_cast<std::size_t>(
        (recipe.rendered_length() +
         (recipe.loops() ? 0 : recipe.echo_delay * static_cast<float>(recipe.echo_repeats))) *
        engine::kSampleRate);
    FUZZ_CHECK(sound.samples.size() == expected, "%zu samples, expected %zu", sound.samples.size(),
               expected);
    for (const std::int16_t s : sound.samples) {
        FUZZ_CHECK(std::abs(static_cast<int>(s)) <= 29205, "a sample of %d", static_cast<int>(s));
    }
    return 0;
}
