// Sound recipes: the parser's errors, the renderer's shapes and loops, and the bank's choice
// between a recording and a recipe.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "engine/formats/sound_recipe.h"
#include "engine/sound_bank.h"
#include "engine/sound_variants.h"
#include "engine/synth.h"
#include "support/sound_measure.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// The parser returns either a recipe or a message. A message is reported as a failure and an empty
// recipe returned, since a fatal assertion cannot be used in a function with a result.
SoundRecipe parsed(std::string_view text) {
    auto result = parse_sound_recipe(text, "test.sound");
    if (auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<SoundRecipe>(result);
}

// The largest magnitude as a fraction of full scale. Widening to int gives -32768 a positive
// counterpart, so the result runs from 0 to 1, and a sound without samples gives 0.
float peak_of(const RenderedSound& sound) {
    int peak = 0;
    for (std::int16_t s : sound.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return static_cast<float>(peak) / 32768;
}

// `name` ends up in the test's name and so must stay alphanumeric; `error` begins with the number
// of the recipe line at fault.
struct BadRecipe {
    const char* name;
    const char* text;
    const char* error;  // what the message starts with, after "test.sound:"
};

class RecipeErrors : public testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrors, NameTheFileAndLine) {
    const auto result = parse_sound_recipe(GetParam().text, "test.sound");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. That lets a case list just the opening of a long message.
    EXPECT_EQ(std::get<std::string>(result).rfind(std::string("test.sound:") + GetParam().error, 0),
              0u)
        << std::get<std::string>(result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeErrors,
    testing::Values(
        BadRecipe{"NoKind", "layer sine\n", "1: no 'kind' line"},
        BadRecipe{"NoLayer", "kind tap\n", "1: no layer"},
        BadRecipe{"UnknownKind", "kind loud\n", "1: kind is one of"},
        BadRecipe{"UnknownStatement", "kind tap\nlayer sine\n  wobble 3\n",
                  "3: unknown statement 'wobble'"},
        BadRecipe{"UnknownWave", "kind tap\nlayer noise\n", "2: layer is one of"},
        BadRecipe{"LayerStatementFirst", "kind tap\npitch 440\n", "2: pitch belongs to a layer"},
        BadRecipe{"NotANumber", "kind tap\nlayer sine\nlevel loud\n",
                  "3: level wants a fraction from 0 to 1, got 'loud'"},
        BadRecipe{"OutOfRange", "kind tap\nlayer sine\nlevel 1.5\n", "3: level wants"},
        BadRecipe{"NotFinite", "kind tap\nlayer sine\nstart nan\n", "3: start wants"},
        BadRecipe{"TooFewValues", "kind tap\nlayer sine\nenvelope 0.1 0.1\n",
                  "3: envelope takes 4 values, got 2"},
        BadRecipe{"SweepWithoutTime", "kind tap\nlayer sine\npitch 440 880\n",
                  "3: pitch takes a note"},
        BadRecipe{"BadNote", "kind music\nlayer sine\nnotes C4 H4\n", "3: 'H4' is not a note"},
        BadRecipe{"BadBeats", "kind music\nlayer sine\nnotes C4/0\n", "3: 'C4/0' wants a length"},
        BadRecipe{"LoopWithoutLength", "kind loop\nlayer sine\n", "1: a loop needs a 'length'"},
        BadRecipe{"TooLong", "kind effect\nlayer sine\nhold 50\nrepeat 3 20\n",
                  "1: the sound lasts longer than 60 s"},
        BadRecipe{"TooHeavy", "kind loop\nlength 30\nlayer sine\nhold 30\nrepeat 20 1\n",
                  "1: too many long notes"},
        BadRecipe{"Silent", "kind tap\nlayer sine\nenvelope 0 0 0 0\n", "1: the sound is silent"},
        BadRecipe{"OneTake", "kind tap\nvary 20 1\nlayer sine\n", "2: vary wants takes from 2"},
        BadRecipe{"BadVelocity", "kind music\nlayer sine\nnotes C4@2\n",
                  "3: 'C4@2' wants a velocity"},
        BadRecipe{"RestInAChord", "kind music\nlayer sine\nnotes r+C4\n",
                  "3: 'r+C4' is not a note"},
        BadRecipe{"UnknownCurve", "kind tap\nlayer sine\ncurve wiggly\n",
                  "3: curve is straight or round"},
        BadRecipe{"BadResonance", "kind tap\nlayer sine\nlowpass 500 500 40\n",
                  "3: lowpass wants a resonance"},
        BadRecipe{"BadGain", "kind tap\ngain 12\nlayer sine\n", "2: gain wants dB"},
        BadRecipe{"VowelsOutsideAVoice", "kind tap\nlayer sine\nvowels a/0.2\n",
                  "3: vowels belong to a voice layer"},
        BadRecipe{"VoiceWithoutVowels", "kind effect\nlayer voice\n", "1: a voice layer needs"},
        BadRecipe{"NotesInAVoice", "kind effect\nlayer voice\nnotes C5\n",
                  "3: a voice layer utters vowels"},
        BadRecipe{"UnknownVowel", "kind effect\nlayer voice\nvowels hx/0.2\n",
                  "3: 'hx/0.2' is not a vowel"},
        BadRecipe{"OnsetOnARest", "kind effect\nlayer voice\nvowels hr/0.2\n",
                  "3: 'hr/0.2' is not a vowel"},
        BadRecipe{"VowelWithoutLength", "kind effect\nlayer voice\nvowels a\n",
                  "3: 'a' is not a vowel"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundRecipe, ReadsNotesSharpsAndComments) {
    const SoundRecipe recipe = parsed(
        "# a tune\n"
        "kind music   # it loops\n"
        "tempo 120\n"
        "layer square\n"
        "  duty 0.25\n"
        "  notes A4/2 r C#5/0.5 Bb3\n");
    ASSERT_EQ(recipe.layers.size(), 1u);
    const RecipeLayer& layer = recipe.layers[0];
    EXPECT_EQ(layer.wave, Wave::square);
    EXPECT_EQ(layer.duty, 0.25f);
    ASSERT_EQ(layer.notes.size(), 4u);
    // Pitches count in equal semitones from A4 at 440 Hz: C#5 lies four above, 440 × 2^(4/12) =
    // 554.37, and Bb3 eleven below, 233.08. A rest is stored as a note of 0 Hz, and a note without
    // a length takes one beat.
    EXPECT_NEAR(layer.notes[0].hz, 440, 0.01);
    EXPECT_EQ(layer.notes[0].beats, 2);
    EXPECT_EQ(layer.notes[1].hz, 0);
    EXPECT_NEAR(layer.notes[2].hz, 554.37, 0.01);
    EXPECT_NEAR(layer.notes[3].hz, 233.08, 0.01);
    // 4.5 beats at 120 a minute; a tune loops after its last note, release not counted.
    EXPECT_NEAR(recipe.rendered_length(), 2.25f, 1e-4);
}

TEST(SoundRecipe, ReadsChordsAndVelocities) {
    const SoundRecipe recipe = parsed("kind effect\nlayer sine\nnotes C4+E4+G4/2@0.5 C5 r/0.5\n");
    const auto& notes = recipe.layers[0].notes;
    // Three chord notes, one single note and a rest. The length and velocity written once after
    // the chord apply to each of its notes.
    ASSERT_EQ(notes.size(), 5u);
    // The flag marks a note that starts together with the one before it, so the first note of a
    // chord does not carry it.
    EXPECT_FALSE(notes[0].chord);
    EXPECT_TRUE(notes[1].chord && notes[2].chord);
    EXPECT_NEAR(notes[2].hz, 392, 0.1);
    EXPECT_EQ(notes[1].beats, 2);
    EXPECT_EQ(notes[2].velocity, 0.5f);
    EXPECT_EQ(notes[3].velocity, 1);
    EXPECT_FALSE(notes[3].chord);
    // 2 + 1 + 0.5 beats at 120 a minute, and the last note's release: the chord takes its
    // time once.
    EXPECT_NEAR(recipe.natural_length(), 1.75f + recipe.layers[0].release, 1e-4);
}

TEST(Synth, AChordSoundsItsNotesTogetherAndAVelocityStrikesSofter) {
    // With no tempo line the beat is half a second: the chord fills the first second, the soft C5
    // runs from 1.0 to 1.5 s and the full one from 1.5 to 2.0 s. Gate 1 and a full sustain keep
    // each note steady for its whole length.
    const auto x = sound_measure::to_double(
        render_sound(parsed("kind effect\nlayer sine\ngate 1\nenvelope 0.005 0 1 0.01\n"
                            "notes C5+E5+G5/2 C5/1@0.25 C5/1\n"))
            .samples);
    const std::size_t second = kSampleRate;
    const auto chord = sound_measure::note_energies(x, 0, second, 60, 84);
    // C5, E5 and G5 (72, 76, 79) ring in the first second, far over the notes between.
    for (int note : {72, 76, 79}) {
        // Index 0 stands for note 60, so 74 - 60 picks D5, which lies between C5 and E5 and is not
        // played.
        EXPECT_GT(chord[static_cast<std::size_t>(note - 60)], 100 * chord[74 - 60]) << note;
    }
    // Energy of a quarter second in decibels. The sum is not divided by the sample count, which
    // cancels out because the levels compared cover windows of equal length.
    const auto level = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + second / 4; ++i) {
            sum += x[i] * x[i];
        }
        return 10 * std::log10(sum);
    };
    // A quarter as hard: 12 dB softer than the same note struck fully.
    EXPECT_NEAR(level(second * 16 / 10) - level(second * 11 / 10), 12, 0.5);
}

TEST(Synth, AToneHasItsPitchLengthAndLevel) {
    const RenderedSound sound = render_sound(
        parsed("kind effect\nlayer sine\npitch 1000\nenvelope 0.01 0 1 0.05\nhold 0.3\n"));
    EXPECT_FALSE(sound.loops);
    // The hold of 0.3 s includes the attack, and the release of 0.05 s follows it.
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / kSampleRate, 0.35, 0.001);
    // A sine changes sign twice a cycle, so 1000 Hz over 0.35 s should give about 700 changes;
    // halving and dividing by the time gives the pitch back.
    int crossings = 0;
    for (std::size_t i = 1; i < sound.samples.size(); ++i) {
        crossings += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
    }
    EXPECT_NEAR(crossings / 2.0 / 0.35, 1000, 20);
    EXPECT_NEAR(sound_measure::momentary_max(sound_measure::to_double(sound.samples)),
                target_loudness(SoundKind::effect), 0.2);
    // The attack rises from zero and the release falls to nearly zero, so the sound neither starts
    // nor ends with a click.
    EXPECT_EQ(sound.samples.front(), 0);
    EXPECT_LE(std::abs(sound.samples.back()), 30);
}

TEST(Synth, LevelsByTheEarAndTheRecipesTrim) {
    // The ear hears a 3 kHz tone louder than a 100 Hz one of the same power: levelled by ear,
    // the high tone has less power.
    const auto tone = [](const char* hz, const char* more) {
        // `more` goes in ahead of the layer line because gain is a statement of the whole recipe.
        return render_sound(parsed(std::string("kind effect\n") + more + "layer sine\npitch " + hz +
                                   "\nenvelope 0.01 0 1 0.05\nhold 0.5\n"));
    };
    const auto low = sound_measure::to_double(tone("100", "").samples);
    const auto high = sound_measure::to_double(tone("3000", "").samples);
    const auto trimmed = sound_measure::to_double(tone("3000", "gain -6\n").samples);
    EXPECT_NEAR(sound_measure::momentary_max(low), target_loudness(SoundKind::effect), 0.2);
    EXPECT_NEAR(sound_measure::momentary_max(high), target_loudness(SoundKind::effect), 0.2);
    EXPECT_NEAR(sound_measure::momentary_max(trimmed), target_loudness(SoundKind::effect) - 6, 0.2);
    // Plain signal power without any weighting for the ear. The two tones have the same length, so
    // their sums can be compared directly.
    const auto power = [](const std::vector<double>& x) {
        double sum = 0;
        for (double v : x) {
            sum += v * v;
        }
        return 10 * std::log10(sum);
    };
    EXPECT_GT(power(low) - power(high), 3);
    // A loop is levelled on the whole of its cycle, its quiet stretches counted.
    const RenderedSound loop = render_sound(
        parsed("kind loop\nlength 4\nlayer pink\nrepeat 3 1.3\nenvelope 0.05 0.3 0.4 0.2\n"
               "hold 0.6\n"));
    EXPECT_NEAR(sound_measure::integrated(sound_measure::to_double(loop.samples), true),
                target_loudness(SoundKind::loop), 0.3);
}

TEST(Synth, AResonantLowPassCutsSteeperAndRingsAtItsCutoff) {
    // No attack, no release and a full sustain: one second of evenly loud noise, so differences
    // between the renderings come from the low-pass line alone. Its values are the cutoff at the
    // start, the cutoff at the end and an optional resonance.
    const auto noise = [](const char* lowpass) {
        return sound_measure::to_double(
            render_sound(parsed(std::string("kind effect\nlayer white\nhold 1\nenvelope 0 0 1 0\n"
                                            "lowpass ") +
                                lowpass + "\n"))
                .samples);
    };
    const auto gentle = noise("1000");
    const auto steep = noise("1000 1000 0.7");
    EXPECT_LT(sound_measure::energy_above(steep, 4000),
              sound_measure::energy_above(gentle, 4000) / 3);
    // With a high Q the noise rings at the cutoff: it crosses zero about twice a cycle of it.
    const auto ringing = noise("1000 1000 12");
    // The noise lasts one second, so half the number of sign changes is already a frequency in Hz.
    int crossings = 0;
    for (std::size_t i = 1; i < ringing.size(); ++i) {
        crossings += (ringing[i - 1] < 0) != (ringing[i] < 0);
    }
    EXPECT_NEAR(crossings / 2.0, 1000, 100);
}

TEST(Synth, RoundRampsKeepALoopsSeamSteady) {
    // Noise held round a loop, its release laid over its attack: straight ramps cross with a
    // dip in the power, round ones without.
    const auto seam_dip = [](const char* curve) {
        // Levels of 0.1 s slices, and below the spread between the loudest and the quietest.
        // Halfway through a straight crossing each side of the noise is at half amplitude, so the
        // powers add to 0.25 + 0.25 = 0.5, a dip of about 3 dB.
        const auto levels = sound_measure::slice_levels(
            sound_measure::to_double(
                render_sound(parsed(std::string("kind loop\nlength 2\nlayer pink\nhold 2\n"
                                                "envelope 0.4 0 1 0.4\ncurve ") +
                                    curve + "\n"))
                    .samples),
            0.1);
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        return *high - *low;
    };
    EXPECT_GT(seam_dip("straight"), 2.0);
    // Noise wavers a little from slice to slice even without a seam, so the limit stands above
    // zero.
    EXPECT_LT(seam_dip("round"), 1.2);
}

TEST(Synth, PeaksStayUnderOneDecibelBelowFullScale) {
    // A click: all its energy in a few milliseconds, so bringing it to the loudness of a tap
    // would overshoot full scale.
    const RenderedSound sound =
        render_sound(parsed("kind tap\nlayer square\npitch 200\nenvelope 0 0.002 0 0.005\n"));
    // One decibel below full scale is 10^(-1/20) = 0.8913. The lower bound shows that the click
    // was brought up to that ceiling and not left far beneath it.
    EXPECT_LE(peak_of(sound), 0.8913f);
    EXPECT_GT(peak_of(sound), 0.85f);
}

TEST(Synth, EchoRepeatsTheSoundLater) {
    const RenderedSound sound = render_sound(
        parsed("kind effect\necho 0.2 0.5 2\nlayer sine\npitch 800\nenvelope 0.001 0.05 0 0.01\n"));
    // Attack, decay and release make 0.001 + 0.05 + 0.01 = 0.061 s, and the second echo starts 0.4
    // s in.
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / kSampleRate, 0.061 + 0.4, 0.002);
    // The peak of the 2000 samples from that time on, about 45 ms. There is no bounds check: the
    // latest window starts at 0.4 s and ends before the sound does at about 0.46 s.
    const auto level_at = [&](double seconds) {
        const auto from = static_cast<std::size_t>(seconds * kSampleRate);
        int peak = 0;
        for (std::size_t i = from; i < from + 2000; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(sound.samples[i])));
        }
        return peak;
    };
    // Each echo is half as strong as the one before, 0.5 and then 0.25. At 0.1 s the sound itself
    // is over and the first echo has not begun.
    EXPECT_NEAR(level_at(0.2) / static_cast<double>(level_at(0)), 0.5, 0.05);
    EXPECT_NEAR(level_at(0.4) / static_cast<double>(level_at(0)), 0.25, 0.05);
    EXPECT_LT(level_at(0.1), level_at(0) / 100);
}

// A loop's last sample leads into its first as smoothly as any two neighbours inside it.
void expect_seamless(const RenderedSound& sound) {
    // A fatal failure here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(sound.loops);
    int largest_step = 0;
    for (std::size_t i = 1; i < sound.samples.size(); ++i) {
        // The subtraction is done in int, so even a jump from one end of the sample range to the
        // other does not overflow.
        largest_step = std::max(largest_step, std::abs(sound.samples[i] - sound.samples[i - 1]));
    }
    EXPECT_LE(std::abs(sound.samples.front() - sound.samples.back()), largest_step);
}

TEST(Synth, LoopsWrapSeamlessly) {
    // A steady tone of 441.3 Hz cannot end a 0.5 s cycle where it began; tuned to whole turns
    // it does. The release of the held tone and the echo wrap round onto the start.
    const RenderedSound tone = render_sound(
        parsed("kind loop\nlength 0.5\necho 0.1 0.4\nlayer sine\npitch 441.3\nhold 0.5\n"
               "envelope 0.1 0 1 0.1\ntremolo 3.3 0.4\n"));
    expect_seamless(tone);
    // The echo and the release add nothing to a loop's length, because their tails are laid over
    // its start.
    EXPECT_EQ(tone.samples.size(), static_cast<std::size_t>(kSampleRate / 2));
    // A note held over the end of a tune sounds on at its start.
    const RenderedSound tune = render_sound(parsed(
        "kind music\ntempo 120\nlayer triangle\nenvelope 0.01 0 1 0.3\ngate 1\nnotes A4/1 C5/1\n"));
    expect_seamless(tune);
    // Sample 100 lies about 2.3 ms in, while A4 is still in its 10 ms attack, and C5's release of
    // 0.3 s is wrapped over that stretch. The peak is multiplied by 32768 to bring it back to
    // sample units.
    EXPECT_GT(std::abs(tune.samples[100]), peak_of(tune) * 32768 / 20);
}

TEST(Synth, RendersTheSameEveryTime) {
    // Both layers are noise, so a generator that was not started the same way each time would show
    // up here.
    const SoundRecipe recipe =
        parsed("kind effect\nlayer pink\nlowpass 500 4000\nhold 0.2\nlayer white\nhold 0.1\n");
    EXPECT_EQ(render_sound(recipe).samples, render_sound(recipe).samples);
}

TEST(Synth, RenderingAPieceAtATimeGivesTheSameSamples) {
    // A tune and a varied effect, each with an echo: its soundings a piece a call, then its
    // finishing a stage a call (the takes, the echo, the DC filter, the level, the samples).
    for (const char* text : {"kind music\ntempo 240\necho 0.1 0.3\nlayer square\n"
                             "notes C5 E5 G5 C6 r E5\nlayer pink\nrepeat 6 0.25\nhold 0.05\n",
                             "kind effect\nvary 30 3\necho 0.05 0.4\nlayer saw\npitch 600\n"
                             "hold 0.1\nlayer white\nrepeat 4 0.1\nhold 0.02\n"}) {
        SCOPED_TRACE(text);
        const SoundRecipe recipe = parsed(text);
        SoundRender render(recipe);
        // Counting starts at 1 because the call that returns true ends the loop without being
        // counted.
        int steps = 1;
        while (!render.step(0.1f)) {
            ++steps;
        }
        EXPECT_GE(steps, 3);
        // Finishing begins only once step() has returned true, and finish() collects the result
        // after finish_some() has done so too. The five calls match the five stages listed above.
        int stages = 1;
        while (!render.finish_some()) {
            ++stages;
        }
        EXPECT_EQ(stages, 5);
        const RenderedSound whole = render_sound(recipe);
        const RenderedSound pieces = render.finish();
        EXPECT_EQ(pieces.samples, whole.samples);
        EXPECT_EQ(pieces.loops, whole.loops);
        ASSERT_EQ(pieces.takes.size(), whole.takes.size());
        for (std::size_t i = 0; i < whole.takes.size(); ++i) {
            // Takes are held through pointers, and two renderings own different objects, so the
            // samples are compared and not the pointers.
            EXPECT_EQ(pieces.takes[i]->samples, whole.takes[i]->samples);
        }
    }
}

TEST(Voice, FollowsItsIntonationAndGlidesBetweenVowels) {
    // "ee" sliding into "oo" while the pitch climbs an octave.
    const RenderedSound sound = render_sound(
        parsed("kind effect\nlayer voice\nvowels i/0.35 u/0.35\nintonation 300 600\njitter 0\n"));
    // The two vowels last 0.7 s together; the rest is the tail after them.
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / kSampleRate, 0.76, 0.01);
    const std::vector<double> x = sound_measure::to_double(sound.samples);
    const auto half = x.size() / 2;
    const std::vector<double> first(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<double> second(x.begin() + static_cast<std::ptrdiff_t>(half), x.end());
    const auto pitches = sound_measure::pitches(x);
    // Fatal, because the checks below read the first and the largest element and need a list that
    // is not empty.
    ASSERT_GE(pitches.size(), 10u);
    EXPECT_NEAR(pitches.front(), 300, 20);
    EXPECT_NEAR(*std::max_element(pitches.begin(), pitches.end()), 600, 25);
    // The comparison calls a pitch lower only when it falls more than 3% below the one before it,
    // so small measuring errors in the climb are let through: 388 after 400 passes, 387 does not.
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end(),
                               [](double a, double b) { return a < b * 0.97; }));
    // The second resonance tells the vowels apart, high for "ee" and low for "oo". Each half is
    // measured on its own since the sound glides from one to the other.
    EXPECT_GT(sound_measure::formants(first).f2, 1800);
    EXPECT_LT(sound_measure::formants(second).f2, 1500);
    // Its jitter and breath are seeded: every rendering is the same.
    EXPECT_EQ(sound.samples, render_sound(parsed("kind effect\nlayer voice\nvowels i/0.35 u/0.35\n"
                                                 "intonation 300 600\njitter 0\n"))
                                 .samples);
}

TEST(Synth, AVariedRecipeRendersItsTakesApart) {
    const SoundRecipe recipe = parsed(
        "kind tap\nvary 50 3\nlayer sine\npitch 1000\nenvelope 0.001 0.05 0.5 0.02\nhold 0.2\n"
        "layer pink\nlevel 0.1\nhold 0.2\n");
    const RenderedSound sound = render_sound(recipe);
    // Three takes were asked for. The one as written is the sound itself, so only the other two
    // are listed.
    ASSERT_EQ(sound.takes.size(), 2u);
    const auto hz_of = [](const std::vector<std::int16_t>& samples) {
        // The tone's pitch over its first 0.2 s, through the quiet noise.
        int crossings = 0;
        // Reads the first fifth of a second without checking the size; the hold of 0.2 s makes
        // every take at least that long.
        for (std::size_t i = 1; i < kSampleRate / 5; ++i) {
            crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        }
        return crossings / 2.0 / 0.2;
    };
    // As written, then half a semitone up, then half a semitone down.
    EXPECT_NEAR(hz_of(sound.samples), 1000, 60);
    // Half a semitone is a factor of 2^(50/1200) = 1.029. Asking for 1.015 leaves room for the
    // stray zero crossings the noise adds.
    EXPECT_GT(hz_of(sound.takes[0]->samples), hz_of(sound.samples) * 1.015);
    EXPECT_LT(hz_of(sound.takes[1]->samples), hz_of(sound.samples) / 1.015);
    EXPECT_NE(sound.takes[0]->samples, sound.samples);
    for (const auto& take : sound.takes) {
        EXPECT_EQ(take->samples.size(), sound.samples.size());
        // Each take is brought to the target loudness by itself, so none stands out when they are
        // played in turn.
        EXPECT_NEAR(sound_measure::momentary_max(sound_measure::to_double(take->samples)),
                    target_loudness(SoundKind::tap), 0.3);
        // Takes do not nest: a varied rendering holds no variations of its own.
        EXPECT_TRUE(take->takes.empty());
    }
    // Rendered the same every time, takes and all.
    const RenderedSound again = render_sound(recipe);
    ASSERT_EQ(again.takes.size(), 2u);
    EXPECT_EQ(again.takes[1]->samples, sound.takes[1]->samples);
    EXPECT_TRUE(render_sound(parsed("kind tap\nlayer sine\n")).takes.empty());
}

TEST(TakePicker, NeverPlaysATakeTwiceInARowAndFollowsItsSeed) {
    // A click played twice between each of another sound's plays.
    const auto picks = [](std::uint32_t seed) {
        // A fresh picker for every run, so the seed is the only thing that can make two lists
        // differ. The order is other, click, click, over and over: 100 picks for one file and 200
        // for the other.
        TakePicker picker(seed);
        std::vector<std::pair<std::string, std::size_t>> out;
        for (int i = 0; i < 300; ++i) {
            const std::string file = i % 3 == 0 ? "other.mp3" : "click.mp3";
            out.emplace_back(file, picker.pick(file, 3));
        }
        return out;
    };
    const auto first = picks(7);
    EXPECT_EQ(first, picks(7));
    EXPECT_NE(first, picks(8));
    // Kept per file, as the rule is about one sound repeating itself. Two plays of the click with
    // the other sound between them still have to differ, which a picker remembering only its
    // latest pick would get wrong.
    std::map<std::string, std::size_t> last;
    std::map<std::size_t, int> seen;
    for (const auto& [file, take] : first) {
        ASSERT_LT(take, 3u);
        if (const auto found = last.find(file); found != last.end()) {
            EXPECT_NE(take, found->second) << file;
        }
        last[file] = take;
        ++seen[take];
    }
    for (std::size_t take = 0; take < 3; ++take) {
        // An even spread would give each take about 100 of the 300 picks, so 60 leaves room for
        // chance but catches a take that is neglected.
        EXPECT_GT(seen[take], 60) << take;
    }
    // With a single take there is nothing else to choose, so the rule against repeating gives way
    // and 0 comes back each time.
    TakePicker single(3);
    EXPECT_EQ(single.pick("one.mp3", 1), 0u);
    EXPECT_EQ(single.pick("one.mp3", 1), 0u);
}

TEST(Synth, WavFileHoldsTheSamples) {
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const std::string wav = wav_file_bytes(samples);
    // The header takes 44 bytes, and five samples of two bytes each take 10.
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // WAV numbers are little-endian, so the bytes are read from the highest offset down. The cast
    // to unsigned char keeps a byte above 0x7f from turning negative and setting the upper bits.
    const auto u32_at = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<unsigned char>(wav[at + static_cast<std::size_t>(i)]);
        }
        return v;
    };
    // Offset 24 of the header holds the sample rate and offset 40 the number of data bytes.
    EXPECT_EQ(u32_at(24), 44100u);
    EXPECT_EQ(u32_at(40), 10u);
    // The fourth sample starts at 44 + 3 × 2 = 50: 32767 is 0x7fff, stored with its low byte
    // first.
    EXPECT_EQ(static_cast<unsigned char>(wav[50]), 0xff);
    EXPECT_EQ(static_cast<unsigned char>(wav[51]), 0x7f);
}

// The members depend on their order: the roots are built from the folder's path and the bank from
// the roots, so the folder has to be declared first. Destruction runs the other way, which removes
// the folder last.
class SoundBankTest : public testing::Test {
  protected:
    // Creates the folders in the name first, since a stream does not, and the file is closed by
    // the time this returns.
    void write(const std::string& name, const std::string& text) {
        const auto path = dir_.path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    TempDir dir_;
    AssetRoots roots_{{dir_.path()}};
    SoundBank bank_{roots_};
};

TEST_F(SoundBankTest, ARecordingWinsOverItsRecipe) {
    write("sounds/ding.sound", "kind tap\nlayer sine\n");
    write("sounds/boom.sound", "kind tap\nlayer sine\n");
    // The recording sits directly in the root under the name that is asked for, while recipes live
    // under sounds/. Its content is not audio, and the lookup still reports its path.
    write("boom.mp3", "a recording");
    const auto ding = bank_.find("ding.mp3");
    EXPECT_FALSE(ding.recording);
    ASSERT_TRUE(ding.rendered);
    EXPECT_FALSE(ding.rendered->samples.empty());
    const auto boom = bank_.find("boom.mp3");
    EXPECT_EQ(boom.recording, dir_.path() / "boom.mp3");
    EXPECT_FALSE(boom.rendered);
    EXPECT_TRUE(bank_.ready("boom.mp3"));
    // A name that was never looked up is not ready, whereas find() has already settled the one
    // above.
    EXPECT_FALSE(bank_.ready("never-asked.mp3"));
}

TEST_F(SoundBankTest, RendersARecipeAPieceAtATime) {
    write("sounds/tune.sound", "kind music\ntempo 240\nlayer triangle\nnotes C5 E5 G5 C6\n");
    int steps = 1;
    // The budget of 0.05 s is shorter than a note, which lasts 0.25 s at this tempo, yet each call
    // still completes a whole note. The sound must not count as ready before the call that returns
    // true.
    while (!bank_.render_some("tune.mp3", 0.05f)) {
        EXPECT_FALSE(bank_.ready("tune.mp3"));
        ++steps;
    }
    // A call a note, the last of them with the first stage of the finishing, then a call for
    // each of its four other stages: no call makes more than one pass over the whole tune.
    EXPECT_EQ(steps, 8);
    EXPECT_TRUE(bank_.ready("tune.mp3"));
    const auto tune = bank_.find("tune.mp3");
    ASSERT_TRUE(tune.rendered);
    // Four beats at 240 a minute last one second, so the tune has as many samples as the sample
    // rate.
    EXPECT_NEAR(static_cast<double>(tune.rendered->samples.size()), kSampleRate, 1);
    // With nothing to render the answer is true at once; otherwise a loop like the one above would
    // never end for a missing sound. The reason is then found in the error from find().
    EXPECT_TRUE(bank_.render_some("missing.mp3", 1));
    EXPECT_FALSE(bank_.find("missing.mp3").error.empty());
}

TEST_F(SoundBankTest, MissingAndBadRecipesSayWhy) {
    write("sounds/bad.sound", "kind tap\nlayer sine\nlevel 7\n");
    const auto bad = bank_.find("bad.mp3");
    EXPECT_FALSE(bad.recording || bad.rendered);
    // The message keeps the recipe's file name and line, so a bad recipe can be traced from the
    // sound's name alone.
    EXPECT_NE(bad.error.find("bad.sound:3: level wants"), std::string::npos) << bad.error;
    // A recipe that does not parse still counts as existing, as opposed to one that has no file.
    EXPECT_TRUE(bank_.exists("bad.mp3"));
    const auto missing = bank_.find("none.mp3");
    EXPECT_FALSE(missing.recording || missing.rendered);
    EXPECT_NE(missing.error.find("sounds/none.sound"), std::string::npos) << missing.error;
    EXPECT_FALSE(bank_.exists("none.mp3"));
    // A name that climbs out of the root is reported as absent.
    EXPECT_FALSE(bank_.exists("../escape.mp3"));
}

TEST(SoundBank, RecipeFileIsTheNameWithoutItsExtension) {
    EXPECT_EQ(SoundBank::recipe_file("click.mp3"), "sounds/click.sound");
    // Only a dot after the last slash starts an extension, so the one in the folder v1.0 stays and
    // pop simply gets the new ending.
    EXPECT_EQ(SoundBank::recipe_file("fx/v1.0/pop"), "sounds/fx/v1.0/pop.sound");
    EXPECT_EQ(SoundBank::recipe_file("Perfect.mp3"), "sounds/Perfect.sound");
}

}  // namespace
}  // namespace engine
