/*
 * Runs a real engine on scripted and recording services, one frame at a time. Input is queued and
 * a frame stepped at once, so its effect can be checked as soon as the helper returns.
 * Process-wide game state is reset before the engine is built and after it is destroyed, which
 * keeps one test's globals out of the next.
 */
#include "shell_engine.h"

#include <string_view>

#include "game/state/globals.h"

std::uint32_t ScriptedRandom::next_u32() {
    // With 5 and 7 queued the answers are 5, 7, 7; with nothing queued yet, 0.
    if (!values_.empty()) {
        last_ = values_.front();
        values_.pop_front();
    }
    return last_;
}

void RecordingStore::set_int(std::string_view key, int value) {
    writes_.push_back(std::string(key) + "=" + std::to_string(value));
    values_.set_int(key, value);
}

void RecordingStore::flush() {
    writes_.emplace_back("flush");
    values_.flush();
}

ShellEngine::ShellEngine(bool with_view) {
    globals::reset_process_state();
    engine::EngineConfig config;
    // These point into this object, so the services must outlive the engine.
    config.services = {&sound, &store, &host, &log, &random, &device, &text};
    config.asset_roots = engine::AssetRoots({QUILLORA_ASSETS_DIR});
    std::vector<std::string> errors;
    engine::load_catalogue_dir(QUILLORA_ASSETS_DIR "/catalogue", config.catalogue, errors);
    engine = std::make_unique<engine::Engine>(std::move(config));
    if (with_view) {
        engine->create_view("test view");
        engine->set_design_resolution({768, 1024}, engine::FitPolicy::exact_fit);
    }
}

ShellEngine::~ShellEngine() {
    // Destroyed by hand so that no engine is left when the globals are reset.
    engine.reset();
    globals::reset_process_state();
}

void ShellEngine::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine->step();
    }
}

void ShellEngine::touch_down(engine::Vec2 design) {
    engine->queue_touch(engine::TouchPhase::began, 0, engine->world_to_view(design));
    step();
}

void ShellEngine::touch_up(engine::Vec2 design) {
    engine->queue_touch(engine::TouchPhase::ended, 0, engine->world_to_view(design));
    step();
}

void ShellEngine::tap(engine::Vec2 design) {
    touch_down(design);
    touch_up(design);
}

void ShellEngine::key_back() {
    engine->queue_key_released(engine::kKeyBack);
    step();
}
