// The game's own sounds: every file the game plays has a recipe, and each rendered sound is fit
// for what it means (audible, never clipped, short where it answers a tap, seamless where it
// loops) and unlike the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "engine/formats/sound_recipe.h"
#include "engine/sound_bank.h"
#include "engine/synth.h"
#include "game/state/sound_files.h"
#include "support/sound_measure.h"

namespace {

namespace fs = std::filesystem;

struct GameSound {
    engine::SoundRecipe recipe;
    engine::RenderedSound rendered;
};

std::variant<engine::SoundRecipe, std::string> recipe_of(std::string_view file) {
    const engine::AssetRoots roots({QUILLORA_ASSETS_DIR});
    const auto path = roots.find(engine::SoundBank::recipe_file(file));
    if (!path) {
        return "no recipe " + engine::SoundBank::recipe_file(file);
    }
    return engine::parse_sound_recipe(*engine::read_file(*path), path->string());
}

// Every game sound, rendered once for the whole suite.
const std::map<std::string, GameSound>& game_sounds() {
    static const std::map<std::string, GameSound> sounds = [] {
        std::map<std::string, GameSound> out;
        for (std::string_view file : sound_files::kAll) {
            auto recipe = recipe_of(file);
            if (const auto* recipe_ok = std::get_if<engine::SoundRecipe>(&recipe)) {
                out[std::string(file)] = {*recipe_ok, engine::render_sound(*recipe_ok)};
            }
        }
        return out;
    }();
    return sounds;
}

double seconds(const engine::RenderedSound& sound) {
    return static_cast<double>(sound.samples.size()) / engine::kSampleRate;
}

TEST(GameSounds, EveryFileTheGamePlaysIsListedAndHasARecipe) {
    // The names come from the game's sources, so that a new one without a recipe fails here.
    const std::regex literal(R"re("([A-Za-z0-9_ ]+\.mp3)")re");
    std::set<std::string> played;
    for (const auto& entry : fs::recursive_directory_iterator(QUILLORA_GAME_DIR)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            played.insert((*it)[1]);
        }
    }
    const std::set<std::string> listed(sound_files::kAll.begin(), sound_files::kAll.end());
    EXPECT_EQ(played, listed);
    for (std::string_view file : sound_files::kAll) {
        const auto recipe = recipe_of(file);
        EXPECT_TRUE(std::holds_alternative<engine::SoundRecipe>(recipe))
            << file << ": " << std::get<std::string>(recipe);
    }
}

// The loudness a sound is levelled on, measured apart from the engine: the whole of a loop, the
// loudest 400 ms of any other sound.
double loudness_of(const engine::RenderedSound& sound) {
    const auto x = sound_measure::to_double(sound.samples);
    return sound.loops ? sound_measure::integrated(x, true) : sound_measure::momentary_max(x);
}

TEST(GameSounds, AreAudibleUnclippedAndCentred) {
    for (const auto& [file, sound] : game_sounds()) {
        SCOPED_TRACE(file);
        const auto& samples = sound.rendered.samples;
        ASSERT_FALSE(samples.empty());
        int peak = 0;
        double sum = 0;
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            sum += s;
        }
        EXPECT_LT(20 * std::log10(peak / 32768.0), -0.5);
        EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), 0.002 * 32768);
        // Each kind at its own loudness as the ear weighs it, within 1 LU of its target and its
        // recipe's trim: no effect startles, the music sits under.
        EXPECT_NEAR(loudness_of(sound.rendered),
                    engine::target_loudness(sound.recipe.kind) + sound.recipe.gain_db, 1.0);
        EXPECT_NEAR(engine::loudness_lufs(samples, sound.rendered.loops),
                    loudness_of(sound.rendered), 0.2);
    }
    using engine::SoundKind;
    const SoundKind quietest_first[] = {SoundKind::music, SoundKind::loop, SoundKind::tap,
                                        SoundKind::effect, SoundKind::praise};
    for (std::size_t i = 1; i < std::size(quietest_first); ++i) {
        EXPECT_LT(engine::target_loudness(quietest_first[i - 1]),
                  engine::target_loudness(quietest_first[i]));
    }
}

constexpr std::string_view kPraise[] = {"ohwow.mp3", "cool.mp3", "nice1.mp3", "pretty.mp3",
                                        "Perfect.mp3"};

TEST(GameSounds, PraiseIsHeardOverWhatItIsPlayedWith) {
    // A spa step's praise starts with the sparkle, an item's with the swish of the item going on;
    // the child hears the praise first in the moments after.
    const auto with = [](std::string_view file) {
        return sound_measure::to_double(game_sounds().at(std::string(file)).rendered.samples);
    };
    double softest = 0, loudest = -100;
    for (std::string_view file : kPraise) {
        SCOPED_TRACE(file);
        const auto praise = with(file);
        EXPECT_GE(sound_measure::loudness_share(praise, with("Particle_sound.mp3"), 0.8), 0.6);
        EXPECT_GE(sound_measure::loudness_share(praise, with("texture_change.mp3"), 1.2), 0.6);
        EXPECT_EQ(game_sounds().at(std::string(file)).recipe.kind, engine::SoundKind::praise);
        const double loudness = sound_measure::momentary_max(praise);
        softest = std::min(softest, loudness);
        loudest = std::max(loudest, loudness);
    }
    EXPECT_LE(loudest - softest, 3.0);
}

TEST(GameSounds, PraiseRisesInTheSparklesKey) {
    // Bright major jingles that end higher than they start, in C major with the sparkle: not a
    // falling doorbell, not a bluesy "uh-oh".
    for (std::string_view file : kPraise) {
        SCOPED_TRACE(file);
        const auto x =
            sound_measure::to_double(game_sounds().at(std::string(file)).rendered.samples);
        EXPECT_GE(sound_measure::share_in_c_major(x), 0.85);
        // The melody's note as it starts and where it ends up (its last fifth of sounding).
        std::size_t end = x.size();
        while (end > 0 && std::abs(x[end - 1]) < 0.01) {
            --end;
        }
        const int first = sound_measure::loudest_note(x, 0, 4096, 72, 108);
        const int last = sound_measure::loudest_note(x, end * 4 / 5 - 2048, end, 72, 108);
        EXPECT_GT(last, first);
    }
}

TEST(GameSounds, LastAsLongAsTheirKindAllows) {
    for (const auto& [file, sound] : game_sounds()) {
        SCOPED_TRACE(file);
        const double length = seconds(sound.rendered);
        switch (sound.recipe.kind) {
            case engine::SoundKind::tap:
                EXPECT_LE(length, 0.3);
                break;
            case engine::SoundKind::effect:
            case engine::SoundKind::praise:
                EXPECT_LE(length, 2.5);
                break;
            case engine::SoundKind::loop:
                EXPECT_TRUE(sound.rendered.loops);
                EXPECT_GE(length, 1.0);
                break;
            case engine::SoundKind::music:
                EXPECT_TRUE(sound.rendered.loops);
                EXPECT_GE(length, 20.0);
                break;
        }
    }
    EXPECT_EQ(game_sounds().at(std::string(sound_files::kMusic)).recipe.kind,
              engine::SoundKind::music);
}

TEST(GameSounds, LoopsMeetThemselvesAtTheRepeat) {
    for (const auto& [file, sound] : game_sounds()) {
        if (!sound.rendered.loops) {
            continue;
        }
        SCOPED_TRACE(file);
        const auto& s = sound.rendered.samples;
        // The step from the last sample to the first is no larger than the steps inside.
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i) {
            steps.push_back(std::abs(s[i] - s[i - 1]));
        }
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 999 / 1000]);
    }
}

TEST(GameSounds, TapsAndPraiseVaryFromPlayToPlay) {
    // The same button tapped ten times, or the same praise twice: never quite the same sound.
    for (const auto& [file, sound] : game_sounds()) {
        const engine::SoundKind kind = sound.recipe.kind;
        if (kind != engine::SoundKind::tap && kind != engine::SoundKind::praise) {
            continue;
        }
        SCOPED_TRACE(file);
        ASSERT_GE(sound.rendered.takes.size(), 2u);
        for (const auto& take : sound.rendered.takes) {
            EXPECT_NE(take->samples, sound.rendered.samples);
            EXPECT_NEAR(loudness_of(*take), loudness_of(sound.rendered), 0.5);
        }
    }
}

TEST(GameSounds, ToolLoopsSoundLikeWhatTheyAre) {
    // A tool held for a while: no clock ticking under it, no hiss, none of them much louder.
    double softest = 0, loudest = -100;
    for (std::string_view file :
         {"Cream_playing.mp3", "shower.mp3", "towel_playing.mp3", "steam_playing.mp3"}) {
        SCOPED_TRACE(file);
        const engine::RenderedSound& sound = game_sounds().at(std::string(file)).rendered;
        const auto x = sound_measure::to_double(sound.samples);
        EXPECT_GE(seconds(sound), 4.0);
        EXPECT_LT(sound_measure::self_similarity(x), 0.75);
        EXPECT_LE(sound_measure::energy_above(x, 8000), 0.15);
        const double loudness = sound_measure::integrated(x, true);
        softest = std::min(softest, loudness);
        loudest = std::max(loudest, loudness);
    }
    EXPECT_LE(loudest - softest, 4.0);
}

TEST(GameSounds, TheShowersSprayRunsOnOverItsSeam) {
    // The 50 ms slices either side of the repeat are as loud as the spray anywhere: the
    // quietest tenth of the cycle's slices is the floor they may not fall through.
    const auto levels = sound_measure::slice_levels(
        sound_measure::to_double(game_sounds().at("shower.mp3").rendered.samples), 0.05);
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double floor = sorted[sorted.size() / 10] - 1;
    for (std::size_t i : {levels.size() - 2, levels.size() - 1, std::size_t{0}, std::size_t{1}}) {
        EXPECT_GE(levels[i], floor) << "slice " << i;
    }
}

TEST(GameSounds, TheMusicIsAPieceAParentCanLiveWith) {
    const engine::RenderedSound& music =
        game_sounds().at(std::string(sound_files::kMusic)).rendered;
    const auto x = sound_measure::to_double(music.samples);
    EXPECT_GE(seconds(music), 90.0);
    EXPECT_LE(seconds(music), 180.0);
    // No gap anywhere, the seam included: every 50 ms within 25 LU of the whole.
    const double whole = sound_measure::integrated(x, true);
    const auto slices = sound_measure::slice_levels(x, 0.05);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        EXPECT_GT(slices[i] - 0.691, whole - 25)
            << "quiet at " << static_cast<double>(i) * 0.05 << " s";
    }
    // In sections: a quieter stretch (the bridge) and a louder one.
    const auto stretches = sound_measure::slice_levels(x, 16);
    const auto [quiet, loud] = std::minmax_element(stretches.begin(), stretches.end());
    EXPECT_GE(*loud - *quiet, 2.0);
    // At least 60 s of bars (two seconds each) that are not a copy of another bar.
    const auto bar = static_cast<std::size_t>(2 * sound_measure::kRate);
    const std::size_t bars = x.size() / bar;
    const auto alike = [&](std::size_t a, std::size_t b) {
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < bar; ++i) {
            ab += x[a * bar + i] * x[b * bar + i];
            aa += x[a * bar + i] * x[a * bar + i];
            bb += x[b * bar + i] * x[b * bar + i];
        }
        return ab > 0.9 * std::sqrt(aa * bb);
    };
    double own = 0;
    for (std::size_t a = 0; a < bars; ++a) {
        bool copy = false;
        for (std::size_t b = 0; b < bars && !copy; ++b) {
            copy = a != b && alike(a, b);
        }
        own += copy ? 0 : 2;
    }
    EXPECT_GE(own, 60.0);
}

// What a listener tells sounds apart by: length, pitch (zero crossings), brightness (how fast
// the wave moves for its size) and the shape of its loudness over time.
struct Traits {
    double length;
    double crossings;           // per second
    double brightness;          // root-mean-square slope over root-mean-square level
    std::vector<double> shape;  // loudness in sixteen slices, loudest 1
};

Traits traits_of(const engine::RenderedSound& sound) {
    const auto& s = sound.samples;
    Traits t{seconds(sound), 0, 0, std::vector<double>(16, 0.0)};
    double level = 0, slope = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        t.crossings += (s[i - 1] < 0) != (s[i] < 0);
        level += static_cast<double>(s[i]) * s[i];
        slope += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        t.shape[i * 16 / s.size()] += static_cast<double>(s[i]) * s[i];
    }
    t.crossings /= t.length;
    t.brightness = std::sqrt(slope / level);
    const double loudest = *std::max_element(t.shape.begin(), t.shape.end());
    for (double& slice : t.shape) {
        slice = std::sqrt(slice / loudest);
    }
    return t;
}

bool alike(const Traits& a, const Traits& b) {
    const auto close = [](double x, double y) { return std::abs(x - y) <= 0.1 * std::max(x, y); };
    double shape_gap = 0;
    for (std::size_t i = 0; i < a.shape.size(); ++i) {
        shape_gap = std::max(shape_gap, std::abs(a.shape[i] - b.shape[i]));
    }
    return close(a.length, b.length) && close(a.crossings, b.crossings) &&
           close(a.brightness, b.brightness) && shape_gap < 0.2;
}

TEST(GameSounds, NoTwoAreAlike) {
    std::vector<std::pair<std::string, Traits>> all;
    for (const auto& [file, sound] : game_sounds()) {
        all.emplace_back(file, traits_of(sound.rendered));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(alike(all[i].second, all[j].second))
                << all[i].first << " and " << all[j].first;
        }
    }
}

TEST(GameSounds, ARecipeCopiedFromAnotherIsCaught) {
    // The same sound with another level or a slightly moved pitch is still the same sound.
    const GameSound& nice = game_sounds().at("nice1.mp3");
    engine::SoundRecipe copy = nice.recipe;
    for (engine::RecipeLayer& layer : copy.layers) {
        layer.level *= 0.8f;
        for (engine::RecipeNote& note : layer.notes) {
            note.hz *= 1.02f;
        }
    }
    EXPECT_TRUE(alike(traits_of(nice.rendered), traits_of(engine::render_sound(copy))));
}

}  // namespace
