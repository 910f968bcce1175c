/*
 * Turns the text of a sound recipe into a SoundRecipe, or into one 'file:line: what' message for
 * the first problem met, and works out how long the sound lasts and how much rendering it costs.
 * The text is cut into lines and words, and the first word of a line picks the reader: a function
 * of its own, or an entry in one of two tables. A layer statement changes the layer opened last,
 * so the order of lines matters. Readers report through a shared error string that stays empty
 * while all is well. Rules about the whole sound are checked after the last line.
 */
#include "engine/formats/sound_recipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace engine {

namespace {

constexpr float kMaxHz = 20000;
constexpr float kMinHz = 20;

// The words are views into `line`, so they are valid only as long as the recipe's text is. A
// carriage return counts as a blank, which lets lines ending in CR LF through.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        // Blanks at the end of the line leave `end` equal to `at`, and no empty word is added for
        // them.
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

// A comment starts at a '#' that begins a word, so that a sharp (F#5) is not one.
std::string_view without_comment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // 'tempo 120 # fast' is cut to 'tempo 120 ', while the '#' of 'F#5' follows a letter and
        // stays.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::optional<float> number(std::string_view word) {
    float value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, so '0.5s' is refused. from_chars also reads 'inf' and
    // 'nan', which would slip through or upset the range checks, hence the test for a finite
    // value.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "A4", "C#5", "Bb3": the frequency in equal temperament, A4 = 440 Hz.
std::optional<float> note_hz(std::string_view word) {
    // Semitones above C, because octave numbers change at C: A4 and B4 lie above C4, not below it.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (word.size() < 2 || word[0] < 'A' || word[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitones[word[0] - 'A'];
    std::size_t at = 1;
    if (word[at] == '#' || word[at] == 'b') {
        // The step may leave the octave, which the sum below handles: Cb4 is 12 * 5 + 0 - 1 = 59,
        // the same as B3.
        semitone += word[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one digit must be left. The length is compared first, so that 'C#', which ends after
    // its sharp, is refused without reading past its end.
    if (at + 1 != word.size() || word[at] < '0' || word[at] > '8') {
        return std::nullopt;
    }
    // C5 gives 12 * 6 + 0 = 72, three semitones above A4's 69, so 440 * 2^(3/12), about 523.25 Hz.
    const int midi = 12 * (word[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Reads one statement's values; the first problem found is kept in `error`.
class Values {
  public:
    // Both arguments are kept by reference and must outlive this object. `words` must hold at
    // least the statement's name: count() subtracts one for it and the messages quote it.
    Values(const std::vector<std::string_view>& words, std::string& error)
        : words_(words), error_(error) {}

    // The name is word 0, so the values are words 1 to count().
    [[nodiscard]] std::size_t count() const { return words_.size() - 1; }
    [[nodiscard]] bool has(std::size_t i) const { return i < words_.size(); }
    [[nodiscard]] std::string_view word(std::size_t i) const {
        return has(i) ? words_[i] : std::string_view();
    }

    // Once an error is set, this gives back `low` without looking at the word. A statement can
    // therefore read all its values in a row with no checks between them, and the first message is
    // not overwritten.
    float in_range(std::size_t i, float low, float high, const char* what) {
        if (!error_.empty()) {
            return low;
        }
        // A missing word and an unreadable one fail alike; only the message differs, since 'got'
        // needs a word to quote.
        const auto value = has(i) ? number(words_[i]) : std::nullopt;
        if (!value || *value < low || *value > high) {
            error_ = std::string(words_[0]) + " wants " + what + " from " + trim(low) + " to " +
                     trim(high) + (has(i) ? ", got '" + std::string(words_[i]) + "'" : "");
            return low;
        }
        return *value;
    }
    float seconds(std::size_t i) { return in_range(i, 0, kMaxSoundSeconds, "seconds"); }
    float fraction(std::size_t i) { return in_range(i, 0, 1, "a fraction"); }

    // Tries the word as a note first and as a number after that. The two cannot be confused, as a
    // note starts with a capital from A to G. A word that is neither gets in_range's message,
    // which names both forms.
    float pitch(std::size_t i) {
        if (!error_.empty()) {
            return kMinHz;
        }
        if (has(i)) {
            if (const auto hz = note_hz(words_[i])) {
                return *hz;
            }
        }
        return in_range(i, kMinHz, kMaxHz, "a note such as C5 or a frequency in Hz");
    }

    // Only records the wrong count; the caller goes on reading, and in_range and pitch then return
    // their lowest values. A bare 'gain' yields 'gain takes 1 value, got 0'.
    void expect(std::size_t low, std::size_t high) {
        if (error_.empty() && (count() < low || count() > high)) {
            error_ = std::string(words_[0]) + " takes " +
                     (low == high ? std::to_string(low)
                                  : std::to_string(low) + " to " + std::to_string(high)) +
                     (high == 1 ? " value" : " values") + ", got " + std::to_string(count());
        }
    }

  private:
    static std::string trim(float value) {
        char text[32];
        // to_chars writes the shortest text that reads back as the same float, so a limit shows as
        // 0.05 and not 0.050000. It adds no terminating zero, so the end has to come from
        // result.ptr.
        const auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }

    const std::vector<std::string_view>& words_;
    std::string& error_;
};

using SoundStatement = std::function<void(Values&, SoundRecipe&, std::string&)>;
using LayerStatement = std::function<void(Values&, RecipeLayer&, std::string&)>;

void read_kind(const std::vector<std::string_view>& words, SoundRecipe& recipe,
               std::string& error) {
    // Built on the first call and kept. The keys are views of string literals, which live as long
    // as the program.
    static const std::map<std::string_view, SoundKind> kinds = {{"tap", SoundKind::tap},
                                                                {"effect", SoundKind::effect},
                                                                {"praise", SoundKind::praise},
                                                                {"loop", SoundKind::loop},
                                                                {"music", SoundKind::music}};
    // A missing or surplus word is treated as an unknown kind, so 'kind tap loop' gets the same
    // message. A later kind line replaces an earlier one.
    const auto found = words.size() == 2 ? kinds.find(words[1]) : kinds.end();
    if (found == kinds.end()) {
        error = "kind is one of tap, effect, praise, loop, music";
        return;
    }
    recipe.kind = found->second;
}

void read_layer(const std::vector<std::string_view>& words, SoundRecipe& recipe,
                std::string& error) {
    static const std::map<std::string_view, Wave> waves = {
        {"sine", Wave::sine},  {"triangle", Wave::triangle}, {"square", Wave::square},
        {"saw", Wave::saw},    {"white", Wave::white},       {"pink", Wave::pink},
        {"voice", Wave::voice}};
    const auto found = words.size() == 2 ? waves.find(words[1]) : waves.end();
    if (found == waves.end()) {
        error = "layer is one of sine, triangle, square, saw, white, pink, voice";
        return;
    }
    // Tested before adding, so a recipe may have exactly kMaxLayers layers.
    if (recipe.layers.size() == kMaxLayers) {
        error = "at most " + std::to_string(kMaxLayers) + " layers";
        return;
    }
    // The new layer becomes recipe.layers.back(), which the statements after this line fill in
    // until another layer line. The reference holds only until the next layer is added, as that
    // may move them all.
    RecipeLayer& layer = recipe.layers.emplace_back();
    layer.wave = found->second;
    if (layer.wave == Wave::voice) {
        // A voice speaks at full strength for as long as its vowels last, unless told otherwise.
        layer.attack = 0.01f;
        // These are set as the layer opens, so an envelope line further down replaces all four.
        layer.decay = 0;
        layer.sustain = 1;
        layer.release = 0.06f;
    }
}

// "hi/0.15", "wa/0.3", "u/0.5", "r/0.1": a syllable's onset and vowel, or a rest, and seconds.
void read_vowels(const std::vector<std::string_view>& words, RecipeLayer& layer,
                 std::string& error) {
    static const std::map<char, Vowel> vowels = {
        {'i', Vowel::i}, {'e', Vowel::e}, {'a', Vowel::a}, {'o', Vowel::o}, {'u', Vowel::u}};
    static const std::map<char, Onset> onsets = {{'h', Onset::h}, {'w', Onset::w}, {'y', Onset::y}};
    // The wave is fixed by the layer line, which always comes first, so it can be relied on here.
    if (layer.wave != Wave::voice) {
        error = "vowels belong to a voice layer ('layer voice')";
        return;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const auto slash = word.find('/');
        std::string_view name = word.substr(0, slash);
        // Stays 0 when the slash is missing or the number cannot be read. The lower limit of 0.02
        // then refuses it, so one message covers every malformed length.
        float length = 0;
        if (slash != std::string_view::npos) {
            length = number(word.substr(slash + 1)).value_or(0);
        }
        RecipeSyllable syllable;
        // With two characters the first may be an onset: 'wa/0.3' sets Onset::w, leaves 'a' as the
        // name and lasts 0.3 seconds.
        if (name.size() == 2 && onsets.contains(name[0])) {
            syllable.onset = onsets.at(name[0]);
            name.remove_prefix(1);
        }
        // A rest takes no onset. 'hr/0.1' has lost its 'h' by now, fails here, and 'r' is no vowel
        // either, so it is refused.
        if (name == "r" && syllable.onset == Onset::none) {
            syllable.rest = true;
        } else if (name.size() == 1 && vowels.contains(name[0])) {
            syllable.vowel = vowels.at(name[0]);
        } else {
            // An empty name marks the word as bad for the check below.
            name = {};
        }
        if (name.empty() || length < 0.02f || length > 4) {
            error = "'" + std::string(word) +
                    "' is not a vowel such as i/0.2, ha/0.3 or r/0.1 (0.02 to 4 seconds)";
            return;
        }
        if (layer.vowels.size() == kMaxNotesPerLayer) {
            error = "at most " + std::to_string(kMaxNotesPerLayer) + " vowels in a layer";
            return;
        }
        syllable.seconds = length;
        // Syllables are appended, so a second vowels line in the same layer carries on from the
        // first.
        layer.vowels.push_back(syllable);
    }
}

void read_notes(const std::vector<std::string_view>& words, RecipeLayer& layer,
                std::string& error) {
    // The counterpart of the check in read_vowels: a layer holds either notes or vowels, and never
    // both.
    if (layer.wave == Wave::voice) {
        error = "a voice layer utters vowels, not notes";
        return;
    }
    for (std::size_t i = 1; i < words.size() && error.empty(); ++i) {
        // NOTE[+NOTE...][/BEATS][@VELOCITY]: a note, or a chord of them, or r for a rest.
        const std::string_view word = words[i];
        const auto at_sign = word.find('@');
        const std::string_view timed = word.substr(0, at_sign);
        const auto slash = timed.find('/');
        std::string_view names = timed.substr(0, slash);
        // One object serves the whole word, so every note of a chord shares its beats and
        // velocity. Whatever the word leaves out keeps the defaults of RecipeNote.
        RecipeNote note;
        if (slash != std::string_view::npos) {
            const auto beats = number(timed.substr(slash + 1));
            if (!beats || *beats < 1.0f / 64 || *beats > 64) {
                error = "'" + std::string(word) + "' wants a length from 1/64 to 64 beats";
                return;
            }
            note.beats = *beats;
        }
        if (at_sign != std::string_view::npos) {
            const auto velocity = number(word.substr(at_sign + 1));
            if (!velocity || *velocity < 0 || *velocity > 1) {
                error = "'" + std::string(word) + "' wants a velocity from 0 to 1 after its @";
                return;
            }
            note.velocity = *velocity;
        }
        bool first = true;
        // Each turn takes one name up to the next '+'. The first note has `chord` false and the
        // others true, which is how layer_end counts a chord's beats once.
        while (error.empty()) {
            const auto plus = names.find('+');
            const std::string_view name = names.substr(0, plus);
            // A frequency of 0 stands for a rest; voice_seconds leaves such notes out.
            note.hz = 0;
            note.chord = !first;
            // 'r' is a rest only when it stands alone. In 'r+C4' or 'C4+r' it goes to note_hz,
            // which refuses it.
            if (name != "r" || !first || plus != std::string_view::npos) {
                const auto hz = note_hz(name);
                // note_hz knows notes below the audible limit, such as C0 at about 16.35 Hz, so
                // the range is checked again here.
                if (!hz || *hz < kMinHz || *hz > kMaxHz) {
                    error = "'" + std::string(word) +
                            "' is not a note such as C5/1, F#4/0.5, C4+E4+G4/2, A4@0.5 or r/2";
                    return;
                }
                note.hz = *hz;
            }
            // Rests and each note of a chord count towards the limit, over all the notes lines of
            // the layer.
            if (layer.notes.size() == kMaxNotesPerLayer) {
                error = "at most " + std::to_string(kMaxNotesPerLayer) + " notes in a layer";
                return;
            }
            layer.notes.push_back(note);
            if (plus == std::string_view::npos) {
                break;
            }
            // After a trailing '+', as in 'C4+', an empty name is left, and note_hz refuses it on
            // the next turn.
            names.remove_prefix(plus + 1);
            first = false;
        }
    }
}

// Statements about the whole sound. They touch no layer, so they may stand before the first layer
// line or after any other.
const std::map<std::string_view, SoundStatement, std::less<>>& sound_statements() {
    static const std::map<std::string_view, SoundStatement, std::less<>> table = {
        {"length",
         [](Values& v, SoundRecipe& r, std::string&) {
             v.expect(1, 1);
             // The music limit applies here whatever the kind, because the kind line may still be
             // to come. parse_sound_recipe applies the limit of the actual kind at the end.
             r.length = v.in_range(1, 0.01f, kMaxMusicSeconds, "seconds");
         }},
        {"tempo",
         [](Values& v, SoundRecipe& r, std::string&) {
             v.expect(1, 1);
             // The lower bound also keeps layer_end and voice_seconds from dividing by zero.
             r.tempo = v.in_range(1, 20, 3000, "beats a minute");
         }},
        {"gain",
         [](Values& v, SoundRecipe& r, std::string&) {
             v.expect(1, 1);
             r.gain_db = v.in_range(1, -20, 6, "dB");
         }},
        {"vary",
         [](Values& v, SoundRecipe& r, std::string&) {
             v.expect(1, 2);
             r.vary_cents = v.in_range(1, 0, 100, "cents");
             // The cast drops any fraction, so 'vary 20 4.9' gives 4 takes. Without a second value
             // there are 3.
             r.takes = v.has(2) ? static_cast<int>(v.in_range(2, 2, 8, "takes")) : 3;
         }},
        {"echo",
         [](Values& v, SoundRecipe& r, std::string&) {
             v.expect(2, 3);
             r.echo_delay = v.in_range(1, 0.01f, 2, "seconds");
             r.echo_gain = v.in_range(2, 0, 0.9f, "a gain");
             r.echo_repeats = v.has(3) ? static_cast<int>(v.in_range(3, 1, 8, "repeats")) : 1;
         }},
    };
    return table;
}

// Statements that change the layer opened last. notes and vowels are missing from the table
// because they parse the raw words themselves; parse_sound_recipe picks them out by name.
const std::map<std::string_view, LayerStatement, std::less<>>& layer_statements() {
    static const std::map<std::string_view, LayerStatement, std::less<>> table = {
        {"pitch",
         [](Values& v, RecipeLayer& l, std::string& e) {
             v.expect(1, 3);
             // expect lets 1 to 3 values through, but two would be a sweep with no duration, so
             // that count is refused separately.
             if (v.count() == 2) {
                 e = "pitch takes a note, or a note, the note it sweeps to and the seconds it "
                     "takes";
             }
             l.hz = v.pitch(1);
             if (v.count() == 3) {
                 l.sweep_to = v.pitch(2);
                 l.sweep_time = v.in_range(3, 0.001f, kMaxSoundSeconds, "seconds");
             }
         }},
        {"slide",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.slide = v.seconds(1);
         }},
        {"gate",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.gate = v.in_range(1, 0.05f, 1, "a fraction");
         }},
        {"envelope",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(4, 4);
             l.attack = v.seconds(1);
             l.decay = v.seconds(2);
             l.sustain = v.fraction(3);
             l.release = v.seconds(4);
         }},
        {"hold",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             // Cannot be negative, and held() takes any hold of 0 or more over the length it would
             // work out itself. 'hold 0' therefore differs from no hold line.
             l.hold = v.seconds(1);
         }},
        {"start",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.start = v.in_range(1, 0, kMaxMusicSeconds, "seconds");
         }},
        {"level",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.level = v.fraction(1);
         }},
        {"duty",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.duty = v.in_range(1, 0.05f, 0.95f, "a fraction");
         }},
        {"repeat",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(2, 2);
             // At least 1, as layer_end counts the gaps between soundings as repeat - 1. A
             // fraction is dropped.
             l.repeat = static_cast<int>(v.in_range(1, 1, 64, "a count"));
             l.every = v.in_range(2, 0.001f, kMaxSoundSeconds, "seconds");
         }},
        {"vibrato",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(2, 2);
             l.vibrato_hz = v.in_range(1, 0, 50, "Hz");
             l.vibrato_depth = v.in_range(2, 0, 2, "semitones");
         }},
        {"tremolo",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(2, 2);
             l.tremolo_hz = v.in_range(1, 0, 50, "Hz");
             l.tremolo_depth = v.fraction(2);
         }},
        {"lowpass",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 3);
             l.lowpass = v.in_range(1, kMinHz, kMaxHz, "Hz");
             // With one value both ends are the same and the cutoff does not move: 'lowpass 800'
             // gives 800, 800 and a resonance of 0. The resonance is the third value, so giving it
             // means giving the second too.
             l.lowpass_to = v.has(2) ? v.in_range(2, kMinHz, kMaxHz, "Hz") : l.lowpass;
             l.resonance = v.has(3) ? v.in_range(3, 0.5f, 20, "a resonance (Q)") : 0;
         }},
        {"highpass",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.highpass = v.in_range(1, kMinHz, kMaxHz, "Hz");
         }},
        {"curve",
         [](Values& v, RecipeLayer& l, std::string& e) {
             v.expect(1, 1);
             l.round = v.word(1) == "round";
             // The test for an empty error keeps expect's message about the count from being
             // replaced.
             if (e.empty() && !l.round && v.word(1) != "straight") {
                 e = "curve is straight or round";
             }
         }},
        {"intonation",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 16);
             // A later intonation line replaces the earlier one, unlike notes and vowels lines,
             // which add up.
             l.intonation.clear();
             for (std::size_t i = 1; i <= v.count(); ++i) {
                 l.intonation.push_back(v.pitch(i));
             }
         }},
        {"breath",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.breath = v.fraction(1);
         }},
        {"jitter",
         [](Values& v, RecipeLayer& l, std::string&) {
             v.expect(1, 1);
             l.jitter = v.in_range(1, 0, 0.05f, "a fraction");
         }},
    };
    return table;
}

// Where the layer's last sounding has died away, in seconds from the start of the sound.
float layer_end(const RecipeLayer& layer, float tempo) {
    if (!layer.notes.empty()) {
        float beats = 0;
        for (const RecipeNote& note : layer.notes) {
            // A chord's other notes sound together with its first and add no time. 'C4+E4+G4/2
            // A4/1' is 2 + 0 + 0 + 1 = 3 beats, or 1.5 seconds at tempo 120.
            beats += note.chord ? 0 : note.beats;
        }
        return layer.start + beats * 60 / tempo + layer.release;
    }
    const float hold = layer.held();
    // The last sounding starts repeat - 1 steps after the first. With repeat 3 every 0.5, a hold
    // of 0.2 and a release of 0.1, the end is 2 * 0.5 + 0.2 + 0.1 = 1.3 seconds after the start.
    return layer.start + static_cast<float>(layer.repeat - 1) * layer.every + hold + layer.release;
}

}  // namespace

float RecipeLayer::vowels_length() const {
    float total = 0;
    for (const RecipeSyllable& syllable : vowels) {
        total += syllable.seconds;
    }
    return total;
}

// A hold given in the recipe wins. Without one, a voice lasts as long as its vowels and any other
// wave as long as its attack and decay. The release is not included; callers add it.
float RecipeLayer::held() const {
    if (hold >= 0) {
        return hold;
    }
    return wave == Wave::voice ? vowels_length() : attack + decay;
}

// The latest end among the layers, releases included and any length line left aside; 0 when there
// are no layers.
float SoundRecipe::natural_length() const {
    float end = 0;
    for (const RecipeLayer& layer : layers) {
        end = std::max(end, layer_end(layer, tempo));
    }
    return end;
}

// Measures the rendering work, not the duration: the seconds of all soundings are added up even
// where they overlap. Four repeats of 0.3 held and 0.2 released cost 2 seconds, and 6 with three
// takes.
float SoundRecipe::voice_seconds() const {
    const float cut = rendered_length();
    float total = 0;
    for (const RecipeLayer& layer : layers) {
        for (const RecipeNote& note : layer.notes) {
            if (note.hz > 0) {
                // A sounding is counted for no longer than the rendered sound, so a short length
                // line lowers the cost as well.
                total += std::min(note.beats * 60 / tempo * layer.gate + layer.release, cut);
            }
        }
        if (layer.notes.empty()) {
            const float hold = layer.held();
            total += static_cast<float>(layer.repeat) * std::min(hold + layer.release, cut);
        }
    }
    return total * static_cast<float>(takes);  // each take is rendered in full
}

float SoundRecipe::rendered_length() const {
    const float natural = natural_length();
    // A length of 0 means that no length was given, since the length statement accepts nothing
    // below 0.01.
    if (kind == SoundKind::music && length == 0) {
        // A tune loops after its longest voice's last note, not after that note's release.
        float beats_end = 0;
        for (const RecipeLayer& layer : layers) {
            // layer_end includes the release, so it is taken off again for each layer before
            // comparing. A long release on one layer thus cannot push the loop point back.
            beats_end = std::max(beats_end, layer_end(layer, tempo) - layer.release);
        }
        return beats_end;
    }
    // A given length can cut any sound short, but makes it longer only when loops() is true. With
    // a natural length of 1.2 and a length of 2, a looping sound lasts 2 seconds and any other
    // 1.2.
    return length > 0 && (loops() || length < natural) ? length : natural;
}

std::variant<SoundRecipe, std::string> parse_sound_recipe(std::string_view text,
                                                          std::string_view file) {
    const auto fail = [&](int line, const std::string& what) {
        return std::string(file) + ":" + std::to_string(line) + ": " + what;
    };
    // Checked before any parsing, so an oversized text costs no work.
    if (text.size() > kMaxRecipeBytes) {
        return fail(1, "a recipe is at most " + std::to_string(kMaxRecipeBytes) + " bytes");
    }
    SoundRecipe recipe;
    int kind_line = 0;  // where what is wrong with the whole sound is reported
    int line_number = 0;
    std::size_t at = 0;
    // With '<=', a text that is empty or ends in a newline gets one more turn on an empty line,
    // which is skipped. `at` then moves past the size and ends the loop.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_number;
        line = without_comment(line);
        const auto words = words_of(line);
        if (words.empty()) {
            continue;
        }
        std::string error;
        // Refers to `words` and `error`, which are made anew for each line, so an object must not
        // be kept beyond its turn.
        Values values(words, error);
        if (words[0] == "kind") {
            read_kind(words, recipe, error);
            kind_line = line_number;
        } else if (words[0] == "layer") {
            read_layer(words, recipe, error);
        } else if (const auto sound = sound_statements().find(words[0]);
                   sound != sound_statements().end()) {
            sound->second(values, recipe, error);
        } else if (const auto layer = layer_statements().find(words[0]);
                   layer != layer_statements().end() || words[0] == "notes" ||
                   words[0] == "vowels") {
            // Asked before any reader runs, because back() on an empty list is undefined.
            if (recipe.layers.empty()) {
                error = std::string(words[0]) + " belongs to a layer: start one with 'layer WAVE'";
            } else if (words[0] == "notes") {
                read_notes(words, recipe.layers.back(), error);
            } else if (words[0] == "vowels") {
                read_vowels(words, recipe.layers.back(), error);
            } else {
                // The iterator is valid here: words that got in by name instead of through the
                // table were handled by the branches above.
                layer->second(values, recipe.layers.back(), error);
            }
        } else {
            error = "unknown statement '" + std::string(words[0]) + "'";
        }
        if (!error.empty()) {
            return fail(line_number, error);
        }
    }
    // Lines count from 1, so 0 means that no kind line was met.
    if (kind_line == 0) {
        return fail(1, "no 'kind' line (tap, effect, praise, loop or music)");
    }
    if (recipe.layers.empty()) {
        return fail(kind_line, "no layer: a sound needs at least one 'layer WAVE'");
    }
    // Vowels may come anywhere between a voice's layer line and the next layer line, so their
    // absence shows only now.
    for (const RecipeLayer& layer : recipe.layers) {
        if (layer.wave == Wave::voice && layer.vowels.empty()) {
            return fail(kind_line, "a voice layer needs a 'vowels' line");
        }
    }
    if (recipe.kind == SoundKind::loop && recipe.length == 0) {
        return fail(kind_line, "a loop needs a 'length' line");
    }
    const bool music = recipe.kind == SoundKind::music;
    const float longest = music ? kMaxMusicSeconds : kMaxSoundSeconds;
    if (recipe.rendered_length() > longest) {
        return fail(kind_line, std::string(music ? "the music" : "the sound") +
                                   " lasts longer than " +
                                   std::to_string(static_cast<int>(longest)) + " s");
    }
    const float heaviest = music ? kMaxMusicVoiceSeconds : kMaxVoiceSeconds;
    // A sound within the time limit can still be costly, through many layers, chords, repeats or
    // takes; this bounds that work.
    if (recipe.voice_seconds() > heaviest) {
        return fail(kind_line, "too many long notes to render (over " +
                                   std::to_string(static_cast<int>(heaviest)) + " s of voices)");
    }
    // This happens, for example, when each layer starts at 0 with 'envelope 0 0 1 0' and has no
    // hold or repeats: attack, decay and release add up to nothing.
    if (recipe.rendered_length() < 0.005f) {
        return fail(kind_line, "the sound is silent: every layer ends at once");
    }
    return recipe;
}

}  // namespace engine
