// The particle definition reader: the property-list parser, then the definition's fields, then
// a second of the effect it describes. Never crashes; bad input is named by line or by key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/plist.h"
#include "engine/particles.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto dict = engine::parse_plist(text, error);
    if (!dict) {
        FUZZ_CHECK(error.starts_with("line ") && error.find(": ") != std::string::npos, "'%s'",
                   error.c_str());
        return 0;
    }
    engine::ParticleDefinition definition;
    if (!engine::read_particle_definition(*dict, definition, error)) {
        FUZZ_CHECK(error.starts_with("key '"), "'%s'", error.c_str());
        return 0;
    }
    engine::ParticleEffect effect("fuzz.plist", definition);
    for (int frame = 0; frame < 60; ++frame) {
        effect.update(1.0 / 60.0);
    }
    FUZZ_CHECK(effect.particle_count() <= static_cast<std::size_t>(definition.max_particles),
               "%zu particles", effect.particle_count());
    return 0;
}
