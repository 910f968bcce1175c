/*
 * Plays a random cheer on a screen. One random draw picks a row of the table, so the log line,
 * sound and particles always belong together. The touch lock is set first and ends by the screen's
 * own timer, and the finished effect is handed over to the screen, which owns it from then on.
 */
#include "game/framework/Cheer.h"

#include <array>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "game/framework/Screen.h"

namespace framework {

namespace {

struct Cheer {
    const char* line;
    const char* sound;
    const char* particles;
};

constexpr std::array<Cheer, 3> kCheers{{
    {"case1", "pretty.mp3", "like.plist"},
    {"case2", "ohwow.mp3", "ToolCompleteParticle.plist"},
    {"case3", "Perfect.mp3", "dress.plist"},
}};

}  // namespace

engine::ParticleEffect* finel_particle(Screen& screen, const CheerVariant& variant,
                                       engine::Vec2 position) {
    screen.lock_touch(variant.touch_lock);
    engine::Engine& engine = engine::Engine::get();
    const Cheer& cheer = kCheers[engine.random().next_u32() % kCheers.size()];
    engine::log("%s", cheer.line);
    engine.sound().play_effect(cheer.sound);
    auto effect = engine::ParticleEffect::create(cheer.particles);
    // Design points are scaled here: with factor_x 1.5, x 358 becomes 537. A position already in
    // screen points would be scaled twice.
    if (variant.design_position) {
        position = screen.at(position);
    }
    effect->set_position(position);
    effect->set_scale(screen.factor_x, screen.factor_y);
    return screen.add_child(std::move(effect), variant.z_order);
}

}  // namespace framework
