/*
 * Finds the sound for a file name, preferring a recording and otherwise rendering a recipe, and
 * keeps the result or the error in one entry per name. render_some spreads a render over many
 * calls, find completes whatever is left at once, and ready only reports whether find has
 * completed.
 */
#include "engine/sound_bank.h"

#include <variant>

namespace engine {

std::string SoundBank::recipe_file(std::string_view file) {
    const auto slash = file.rfind('/');
    // A dot inside a directory name is no extension: "ui/tap.wav" gives "sounds/ui/tap.sound",
    // "v1.2/tap" gives "sounds/v1.2/tap.sound".
    const auto dot = file.rfind('.');
    const bool has_extension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return "sounds/" + std::string(file.substr(0, has_extension ? dot : file.size())) + ".sound";
}

SoundBank::Entry& SoundBank::entry(std::string_view file) {
    const std::lock_guard lock(mutex_);
    auto found = entries_.find(file);
    if (found == entries_.end()) {
        // Entries sit behind unique_ptr, so the returned reference stays valid after the lock is
        // released and the map grows.
        found = entries_.emplace(std::string(file), std::make_unique<Entry>()).first;
    }
    return *found->second;
}

bool SoundBank::exists(std::string_view file) const {
    return roots_.find(file) || roots_.find(recipe_file(file));
}

void SoundBank::resolve(std::string_view file, Entry& entry) const {
    // Set before the lookup, so that a missing or broken sound keeps its error and is not looked
    // up again.
    entry.resolved = true;
    Source& source = entry.source;
    if (auto recording = roots_.find(file)) {
        source.recording = std::move(recording);
        return;
    }
    const std::string recipe_name = recipe_file(file);
    const auto path = roots_.find(recipe_name);
    if (!path) {
        source.error = "has no file and no recipe (" + recipe_name + ")";
        return;
    }
    const auto text = read_file(*path, kMaxRecipeBytes);
    if (!text) {
        source.error = "cannot read " + path->string();
        return;
    }
    auto parsed = parse_sound_recipe(*text, path->string());
    if (auto* error = std::get_if<std::string>(&parsed)) {
        source.error = "has a bad recipe: " + *error;
        return;
    }
    entry.render = std::make_unique<SoundRender>(std::get<SoundRecipe>(parsed));
}

SoundBank::Source SoundBank::find(std::string_view file) {
    Entry& found = entry(file);
    // Later callers for the same name wait here until the first one's render is complete.
    std::call_once(found.once, [&] {
        if (!found.resolved) {
            resolve(file, found);
        }
        if (found.render) {
            found.source.rendered = std::make_shared<const RenderedSound>(found.render->finish());
            found.render.reset();
        }
        found.done = true;
    });
    return found.source;
}

bool SoundBank::render_some(std::string_view file, float voice_seconds) {
    Entry& found = entry(file);
    if (found.done) {
        return true;
    }
    if (!found.resolved) {
        resolve(file, found);
    }
    // Runs at most one finishing stage a call. A recording or an error has no render and goes
    // straight on to find.
    if (found.render && (!found.render->step(voice_seconds) || !found.render->finish_some())) {
        return false;
    }
    (void)find(file);
    return true;
}

bool SoundBank::ready(std::string_view file) {
    return entry(file).done;
}

}  // namespace engine
