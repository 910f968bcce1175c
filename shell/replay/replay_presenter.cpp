/*
 * Stamps and filters notes with the same engine clock, so their expiry follows engine time, not
 * real time.
 */
#include "shell/replay/replay_presenter.h"

#include <utility>

#include "engine/engine.h"

namespace desktop {

double replay_clock() {
    const engine::Engine* engine = engine::Engine::current();
    return engine ? engine->time() : 0.0;
}

void ReplayPresenter::toast(std::string text) {
    toasts_.add(std::move(text), replay_clock());
}

std::vector<std::string> ReplayPresenter::showing() const {
    return toasts_.showing(replay_clock());
}

}  // namespace desktop
