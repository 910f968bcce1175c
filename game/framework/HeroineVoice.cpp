/*
 * Keeps her sounds from crowding each other. cheer() and now_and_then() draw from the picks_
 * generator and both go through say(), which checks the gaps and plays the voice.
 */
#include "game/framework/HeroineVoice.h"

#include <array>

#include "engine/engine.h"

namespace framework {

std::string_view voice_name(Voice voice) {
    switch (voice) {
        case Voice::giggle:
            return "giggle";
        case Voice::ooh:
            return "ooh";
        case Voice::aah:
            return "aah";
        case Voice::wow:
            return "wow";
        case Voice::yay:
            return "yay";
        case Voice::eek:
            return "eek";
    }
    return "ooh";
}

bool HeroineVoice::say(Voice voice, double now) {
    if (last_ && now - *last_ < kVoiceGap) {
        return false;
    }
    // A giggle has to pass both gaps. One refused here leaves last_ as it was, so it does not hold
    // back another voice.
    if (voice == Voice::giggle) {
        if (last_giggle_ && now - *last_giggle_ < kGiggleGap) {
            return false;
        }
        last_giggle_ = now;
    }
    last_ = now;
    engine::Engine::get().sound().play_voice(voice_name(voice));
    return true;
}

bool HeroineVoice::cheer(double now) {
    constexpr std::array<Voice, 3> kCheers{Voice::yay, Voice::wow, Voice::ooh};
    std::size_t k = picks_() % kCheers.size();
    if (kCheers[k] == last_cheer_) {
        // The next one round: two cheers in a row never sound the same.
        k = (k + 1) % kCheers.size();
    }
    const Voice pick = kCheers[k];
    // A refused cheer uses up a draw but is not remembered as the last one.
    if (!say(pick, now)) {
        return false;
    }
    last_cheer_ = pick;
    return true;
}

bool HeroineVoice::now_and_then(double now) {
    return picks_() % kOohEvery == 0 && say(Voice::ooh, now);
}

}  // namespace framework
