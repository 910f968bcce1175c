// The page's entry points. page.js calls these (through Module.ccall) to start the game and
// hand it pointer, key and visibility events and the answers to the host's questions; the
// replay program adds its own (web/replay/). main() itself does nothing: the page decides what
// runs.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/web/image_store.h"
#include "shell/host/host_words.h"
#include "shell/session/shown_nodes.h"
#include "web/web_player.h"

extern "C" {

// banner: the simulated banner's scale (0 for none); verbose: the game's debug lines.
EMSCRIPTEN_KEEPALIVE void qw_start_player(double banner, int verbose) {
    web::WebPlayer::start(web::PlayerOptions{web::page_banner_scale(banner), verbose != 0});
}

EMSCRIPTEN_KEEPALIVE int qw_pointer(int phase, int pointer_id, double x, double y) {
    web::WebPlayer* player = web::WebPlayer::current();
    if (!player || phase < 0 || phase > 3) {
        return 0;
    }
    if (static_cast<engine::web::PointerPhase>(phase) == engine::web::PointerPhase::up) {
        player->set_answering_tap(true);
    }
    return player->input().pointer(static_cast<engine::web::PointerPhase>(phase), pointer_id,
                                   {static_cast<float>(x), static_cast<float>(y)})
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE int qw_key_up(const char* key) {
    web::WebPlayer* player = web::WebPlayer::current();
    return player && key && player->input().key_up(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void qw_visibility(int hidden) {
    if (web::WebPlayer* player = web::WebPlayer::current()) {
        player->input().set_hidden(hidden != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void qw_resize(double css_width, double css_height) {
    if (web::WebPlayer* player = web::WebPlayer::current()) {
        player->resize(static_cast<float>(css_width), static_cast<float>(css_height));
    }
}

EMSCRIPTEN_KEEPALIVE void qw_redraw() {
    if (web::WebPlayer* player = web::WebPlayer::current()) {
        player->redraw();
    }
}

EMSCRIPTEN_KEEPALIVE void qw_gate_answer(const char* typed) {
    if (web::WebPlayer* player = web::WebPlayer::current()) {
        player->gate_answer(typed ? typed : "");
    }
}

EMSCRIPTEN_KEEPALIVE void qw_gate_cancel() {
    if (web::WebPlayer* player = web::WebPlayer::current()) {
        player->gate_cancel();
    }
}

EMSCRIPTEN_KEEPALIVE void qw_exit_answer(int leave) {
    if (web::WebPlayer* player = web::WebPlayer::current()) {
        player->exit_answer(leave != 0);
    }
}

// "<screen>: steps ...; drawing ..." for the frames on the screen showing now.
EMSCRIPTEN_KEEPALIVE const char* qw_frame_report() {
    static std::string report;
    web::WebPlayer* player = web::WebPlayer::current();
    report = player ? player->frame_report() : std::string();
    return report.c_str();
}

// The language the game has put in force ("en" before it runs): a picture's words in it wait
// for its face.
EMSCRIPTEN_KEEPALIVE const char* qw_language_in_force() {
    static std::string language;
    language = desktop::game_language();
    return language.c_str();
}

// The class of the screen showing now ("" before the first scene), for tests and the console.
EMSCRIPTEN_KEEPALIVE const char* qw_screen_name() {
    static std::string name;
    const engine::Engine* engine = engine::Engine::current();
    const engine::Scene* scene = engine ? engine->running_scene() : nullptr;
    name = scene && !scene->children().empty()
               ? std::string(scene->children().front()->class_name())
               : std::string();
    return name.c_str();
}

// "X Y": the centre, in the canvas's CSS pixels, of the top-most shown node showing `image`;
// "" when none does. Lets a test touch a button the way a replay's tap-image does.
EMSCRIPTEN_KEEPALIVE const char* qw_image_centre(const char* image) {
    static std::string centre;
    centre.clear();
    const engine::Engine* engine = engine::Engine::current();
    const engine::Scene* scene = engine ? engine->running_scene() : nullptr;
    const engine::Node* node = scene && image ? desktop::find_shown_image(*scene, image) : nullptr;
    if (node) {
        const engine::Rect box = node->world_bounding_box();
        const engine::Vec2 at = engine->world_to_view({box.mid_x(), box.mid_y()});
        centre = std::to_string(at.x) + " " + std::to_string(at.y);
    }
    return centre.c_str();
}

// The pictures the browser is still decoding: a replay's shot waits for none to be left, and so
// does a test before it looks.
EMSCRIPTEN_KEEPALIVE int qw_pictures_pending() {
    return engine::web::ImageStore::pending();
}
}

int main() {
    return 0;
}
