#include "game/app/Application.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/framework/Places.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Loading_Screen.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game/state/languages.h"
#include "game/state/sound_files.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
// What a first-run key holds once the game has run.
constexpr int kHasRun = 1;

// Writes `key` = kHasRun and flushes, unless the store already holds it there.
void mark_first_run(engine::Store*& reader, engine::Store*& writer, const char* key) {
    // The reader is set on every launch, the writer only when a write is needed. Once the key
    // holds 1, the early return leaves the writer global as it was, null in a fresh process, so
    // code using it must allow for that.
    reader = globals::store_handle();
    if (reader->get_int(key) == kHasRun) {
        return;
    }
    writer = globals::store_handle();
    writer->set_int(key, kHasRun);
    writer->flush();
}

// Tells the code below the screens which class each place is.
void fill_places() {
    using framework::Place;
    framework::set_scene_maker(Place::main_menu, &HelloWorld::createScene);
    framework::set_scene_maker(Place::activity_selection, &level_screen::createScene);
    framework::set_scene_maker(Place::spa, &spa_screen_playarea::createScene);
    framework::set_scene_maker(Place::makeup, &Makeup_screen_playarea::createScene);
    framework::set_scene_maker(Place::dressup, &Dressup_playarea::createScene);
}

}  // namespace

void Application::initGLContextAttrs() {
    engine::Engine::get().set_gl_context_attributes(engine::GlContextAttributes{
        .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8});
}

bool Application::applicationDidFinishLaunching() {
    fill_places();
    engine::Engine& engine = engine::Engine::get();
    // A kept process whose activity was recreated still has its view; reuse it unchanged.
    if (!engine.has_view()) {
        engine.create_view("quillora");
    }
    engine.set_show_stats(false);
    engine.set_frame_interval(kFrameInterval);
    engine.set_design_resolution(engine::kDesignSize, engine::FitPolicy::exact_fit);
    // The words drawn and written for a grown-up follow the stored choice, else the device.
    languages::put_in_force(languages::in_force(engine.store().get_int(keys::set_language),
                                                engine.device().language_code()));

    engine.sound().play_background_music(sound_files::kMusic, true);
    engine.sound().set_background_music_volume(globals::kMusicVolume);
    engine.sound().set_effects_volume(globals::kEffectsVolume);

    mark_first_run(globals::set_language, globals::temp_lang, keys::temp2);
    mark_first_run(globals::chack_lock, globals::temp, keys::temp);

    engine.run_with_scene(Loading_Screen::createScene());
    return true;
}

void Application::applicationDidEnterBackground() {
    engine::Engine::get().stop_animation();
}

void Application::applicationWillEnterForeground() {
    engine::Engine::get().start_animation();
}

Application& native_init() {
    // Logged on each call, whereas the static below is constructed only on the first.
    engine::log_tagged(engine::LogLevel::debug, "main", "native init: starting the application");
    static Application application;
    return application;
}
