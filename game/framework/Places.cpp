/*
 * Keeps one scene-building function per Place in a file-wide table and runs it on demand. Entries
 * start null, so set_scene_maker must come before go_to; setting a place again replaces its maker.
 */
#include "game/framework/Places.h"

#include <array>
#include <cstddef>

#include "engine/engine.h"
#include "engine/log.h"

namespace framework {

namespace {

// Sized from the last enumerator, 4 + 1 = 5: a Place added after dressup would index past the end.
constexpr std::size_t kPlaces = static_cast<std::size_t>(Place::dressup) + 1;

std::array<SceneMaker, kPlaces> makers{};

}  // namespace

void set_scene_maker(Place place, SceneMaker make) {
    makers[static_cast<std::size_t>(place)] = make;
}

void go_to(Place place) {
    const SceneMaker make = makers[static_cast<std::size_t>(place)];
    if (make == nullptr) {
        engine::warn("no scene is set for place %d", static_cast<int>(place));
        return;
    }
    engine::Engine& engine = engine::Engine::get();
    if (engine.scene_change_pending()) {
        return;
    }
    engine.replace_scene(make());
}

}  // namespace framework
