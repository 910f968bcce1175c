// The heroine's voices: each reads as the vowel it is named after, at a child's pitch, and its
// pitch moves as a reaction's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "engine/formats/sound_recipe.h"
#include "engine/sound_bank.h"
#include "engine/synth.h"
#include "game/state/sound_files.h"
#include "support/sound_measure.h"

namespace {

engine::RenderedSound voice(std::string_view file) {
    const engine::AssetRoots roots({QUILLORA_ASSETS_DIR});
    const auto path = roots.find(engine::SoundBank::recipe_file(file));
    if (!path) {
        ADD_FAILURE() << "no recipe for " << file;
        return {};
    }
    auto parsed = engine::parse_sound_recipe(*engine::read_file(*path), path->string());
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return engine::render_sound(std::get<engine::SoundRecipe>(parsed));
}

TEST(VoiceSounds, SpeakAtAChildsPitchThatMoves) {
    for (std::string_view file : sound_files::kVoices) {
        SCOPED_TRACE(file);
        const engine::RenderedSound sound = voice(file);
        // Each reaction comes in a few takes, so that she never says it twice the same way.
        EXPECT_GE(sound.takes.size(), 2u);
        const auto pitches = sound_measure::pitches(sound_measure::to_double(sound.samples));
        ASSERT_GE(pitches.size(), 5u);
        const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
        EXPECT_GE(*low, 220);
        EXPECT_LE(*high, 650);
        // At least two semitones between its lowest and highest: a reaction, not a drone.
        EXPECT_GE(*high / *low, 1.12);
    }
}

struct VowelRule {
    const char* file;
    double f1_above, f1_below, f2_above, f2_below;
};

TEST(VoiceSounds, ReadAsTheVowelsTheyAreNamedAfter) {
    const VowelRule rules[] = {
        {"voice/ooh.wav", 0, 650, 0, 1500},        // a rounded back "oo"
        {"voice/aah.wav", 650, 5000, 0, 5000},     // an open "ah"
        {"voice/giggle.wav", 0, 650, 1800, 5000},  // a close front "ee"
        {"voice/eek.wav", 0, 650, 1800, 5000},
    };
    for (const VowelRule& rule : rules) {
        SCOPED_TRACE(rule.file);
        const auto found =
            sound_measure::formants(sound_measure::to_double(voice(rule.file).samples));
        EXPECT_GT(found.f1, rule.f1_above);
        EXPECT_LT(found.f1, rule.f1_below);
        EXPECT_GT(found.f2, rule.f2_above);
        EXPECT_LT(found.f2, rule.f2_below);
    }
}

}  // namespace
