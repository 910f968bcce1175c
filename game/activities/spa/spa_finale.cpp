// The spa's finale, after the last step's completion and the settings panel's fold: a burst of
// stars over the whole screen, a fanfare and a photo of her clean face for the album, on a card
// that flies to the corner. It lies above everything and takes no touch, so the panel and the
// screen under it answer as they did before; nothing of it is left after some 2 s.
#include <algorithm>

#include "engine/album.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/framework/Camera.h"

namespace {

constexpr int kFinaleZ = 3000;
// Where the card flies: the bottom-right corner, past the tool strip's end.
constexpr engine::Vec2 kCardFliesTo{700, 120};

}  // namespace

std::vector<const engine::Node*> spa_screen_playarea::figure() const {
    const engine::Node* look[] = {eye_white_layer, left_eyeball, right_eyeball,
                                  character_body,  head_towel,   lips_layer};
    std::vector<const engine::Node*> out{background};
    for (const auto& child : children()) {
        if (std::find(std::begin(look), std::end(look), child.get()) != std::end(look)) {
            out.push_back(child.get());
        }
    }
    return out;
}

void spa_screen_playarea::finale() {
    engine::Engine& engine = engine::Engine::get();
    // Her delight is in the photo too: the look is drawn over her face before it is taken.
    heroine.react(framework::Happening::cheer);
    engine.sound().play_effect("fanfare.mp3");
    auto burst = engine::ParticleEffect::create("finale_burst.plist");
    burst->set_position(at(framework::kDesignCentre));
    burst->set_scale(factor_x, factor_y);
    finale_burst = add_child(std::move(burst), kFinaleZ);
    if (engine::PhotoAlbum* album = engine.album()) {
        const std::vector<const engine::Node*> look = figure();
        if (const auto name = album->take(look, framework::photo_frame(look))) {
            framework::fly_photo_card(*this, *name, kCardFliesTo, {});
        }
    }
}
