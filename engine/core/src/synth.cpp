/*
 * Turns a sound recipe into 16-bit mono samples, and samples into WAV bytes. SoundRender first
 * lays the layers out as a list of soundings; step renders these into one shared mix, and
 * finish_some then takes the mix through echo, DC removal, levelling and conversion, one stage a
 * call. step must have returned true before finish_some is called, because the stages work on the
 * whole mix. A looping sound is treated as a circle throughout, so that its end runs into its
 * start.
 */
#include "engine/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/loudness.h"
#include "engine/voice.h"

namespace engine {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr float kPeakCeiling = 0.891f;  // -1 dBFS

// One sounding of a layer: a repeat or a note.
struct Sounding {
    double start = 0;  // seconds from the start of the sound
    float hold = 0;
    float hz_from = 0;  // the pitch it glides from over `glide` seconds
    float hz = 0;
    float glide = 0;
    std::uint32_t seed = 1;
    float velocity = 1;
};

// Where samples are mixed: a loop's cycle wraps round, any other sound is cut at its end.
class Mix {
  public:
    Mix(std::size_t length, bool circular) : data_(length, 0.0f), circular_(circular) {}

    // Adds `block` from sample `at` on.
    void add(std::size_t at, const std::vector<float>& block) {
        // With 10 samples of room, a block of 5 added at 8 puts 2 samples at 8 and 9. A circular
        // mix then puts the other 3 at 0 to 2; any other mix drops them.
        std::size_t from = 0;
        while (from < block.size()) {
            if (circular_) {
                at %= data_.size();
            } else if (at >= data_.size()) {
                return;
            }
            const std::size_t n = std::min(block.size() - from, data_.size() - at);
            for (std::size_t i = 0; i < n; ++i) {
                data_[at + i] += block[from + i];
            }
            from += n;
            at += n;
        }
    }
    // Where a run of samples from `at` on can be added in place: null when it wraps round or
    // is cut at the end.
    float* in_place(std::size_t at, std::size_t count) {
        // The position is not wrapped here: a start past the end of a loop also gives null, and
        // add then brings it back into the cycle.
        return at + count <= data_.size() ? data_.data() + at : nullptr;
    }
    [[nodiscard]] std::size_t size() const { return data_.size(); }
    [[nodiscard]] bool circular() const { return circular_; }
    std::vector<float>& data() { return data_; }

  private:
    std::vector<float> data_;
    bool circular_;
};

// One turn of a sine, read with linear interpolation between neighbouring entries, which spares
// the oscillators a std::sin call for each sample.
class SineTable {
  public:
    SineTable() {
        for (std::size_t i = 0; i <= kSize; ++i) {
            table_[i] = static_cast<float>(std::sin(kTau * static_cast<double>(i) / kSize));
        }
    }
    // phase in [0, 1)
    [[nodiscard]] float at(float phase) const {
        // A phase of 0.25 gives x = 1024, the entry that holds the peak; the fraction f blends
        // towards the next entry.
        const float x = phase * kSize;
        const auto i = static_cast<int>(x);
        const float f = x - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

  private:
    static constexpr std::size_t kSize = 4096;
    // One entry more than a turn needs, so that reading i + 1 from the last step, 4095, stays
    // inside the table.
    std::array<float, kSize + 1> table_{};
};

// The table is built on the first call and shared from then on; the language makes that first
// construction happen once even with several threads.
const SineTable& sine() {
    static const SineTable table;
    return table;
}

float wrap(float phase) {
    // Works for negative phases too: -0.25 - (-1) = 0.75.
    return phase - std::floor(phase);
}

// A phase in [0, 1) moved on by a step under one turn.
float advance(float phase, float step) {
    phase += step;
    // One subtraction is enough because the phase and the step are both below 1, so their sum is
    // below 2.
    return phase >= 1 ? phase - 1 : phase;
}

// Softens the step of a square or saw wave where it jumps (fewer aliased overtones).
float blep(float t, float dt) {
    // The correction covers one step on either side of the jump at phase 0. Just after it the
    // value runs from -1 up to 0, just before it from 0 up to 1, so adding it to an upward jump
    // from -1 to 1 makes both sides meet at 0. A downward jump needs it subtracted.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float lowpass_coefficient(float hz) {
    // The share of the gap between input and output that a one-pole filter closes each sample: 0
    // at 0 Hz, nearer 1 as the cutoff rises. Cutoffs above 20 kHz count as 20 kHz.
    return 1.0f - static_cast<float>(std::exp(-kTau * std::min(hz, 20000.0f) / kSampleRate));
}

// A two-pole low-pass with a resonance (a state-variable filter in its trapezoidal form, stable
// however fast its cutoff moves): 12 dB an octave above the cutoff, a peak of about Q at it.
class ResonantLowpass {
  public:
    // The floor on q keeps the division finite; render_sounding builds this filter even for a
    // layer whose resonance is 0.
    explicit ResonantLowpass(float q) : k_(1.0f / std::max(q, 0.1f)) {}
    // Sets the coefficients and leaves the filter's memory alone, so the cutoff can move in the
    // middle of a sound. The cap at 0.45 of the sample rate keeps tan away from half the rate,
    // where it goes to infinity.
    void tune(float hz) {
        const float g = std::tan(3.14159265f * std::min(hz, 0.45f * kSampleRate) / kSampleRate);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float next(float x) {
        // ic1_ and ic2_ carry the state of the two integrators from sample to sample; v1 is the
        // band-pass value and v2 the low-pass one that is returned.
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return v2;
    }

  private:
    float k_;
    float a1_ = 1, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// The envelope of one sounding, a sample at a time: ramps up over the attack, down to the
// sustain level over the decay, held, then down to silence over the release. The ramps are
// straight, or round: a quarter sine up and down, so that a release laid over an attack (a
// loop's seam) keeps the power steady.
class Envelope {
  public:
    Envelope(const RecipeLayer& layer, float hold)
        : attack_(samples(layer.attack)),
          decay_(samples(layer.decay)),
          hold_(samples(hold)),
          release_(samples(layer.release)),
          sustain_(layer.sustain),
          round_(layer.round) {
        begin_stage();
    }
    // level_ moves in a straight line and only the output is bent for a round envelope. In a round
    // release level_ / released_at_ falls from 1 to 0, so the output falls along the quarter sine
    // from released_from_. The test on released_at_ avoids dividing by 0 when the release starts
    // from silence.
    float next() {
        float out = level_;
        if (round_ && stage_ == 0) {
            out = quarter_sine(level_);
        } else if (round_ && stage_ == 3 && released_at_ > 0) {
            out = released_from_ * quarter_sine(level_ / released_at_);
        }
        last_ = out;
        level_ += slope_;
        if (--left_ == 0) {
            ++stage_;
            begin_stage();
        }
        return out;
    }

  private:
    static std::size_t samples(float seconds) {
        // Negative times count as 0, and a part of a sample is dropped.
        return static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate);
    }
    // Moves on to the next stage that lasts at least a sample; past the release it stays silent.
    void begin_stage() {
        // Stages without samples are passed over within this loop. With attack 100, hold 60 and
        // release 50 samples, the attack stops after 60 at level 0.6, decay and sustain get
        // nothing, and the release falls from 0.6 to 0 in 50 samples.
        for (left_ = 0, slope_ = 0; left_ == 0; ++stage_) {
            // The counts are unsigned, so the min keeps a hold shorter than the attack from
            // wrapping round to a huge number. Attack 100, decay 50 and hold 120 leave 20 samples
            // after the attack and 0 after the decay.
            const std::size_t after_attack = hold_ - std::min(hold_, attack_);
            const std::size_t after_decay = hold_ - std::min(hold_, attack_ + decay_);
            switch (stage_) {
                case 0:  // attack, cut short by an early release
                    if (hold_ > 0 && attack_ == 0) {
                        level_ = 1;
                    } else if (hold_ > 0) {
                        slope_ = 1.0f / static_cast<float>(attack_);
                        left_ = std::min(attack_, hold_);
                    }
                    break;
                case 1:  // decay
                    if (after_attack > 0 && decay_ == 0) {
                        level_ = sustain_;
                    } else if (after_attack > 0) {
                        // Sets the level exactly, dropping the rounding errors that the attack's
                        // repeated additions have built up.
                        level_ = 1;
                        slope_ = (sustain_ - 1) / static_cast<float>(decay_);
                        left_ = std::min(decay_, after_attack);
                    }
                    break;
                case 2:  // sustain
                    if (after_decay > 0) {
                        level_ = sustain_;
                        left_ = after_decay;
                    }
                    break;
                case 3:  // release, from wherever the level got to
                    released_at_ = level_;
                    // The output and the straight level differ in a round attack: one cut off at
                    // level 0.5 is putting out about 0.71. Starting the release from the last
                    // output avoids a jump there.
                    released_from_ = last_;
                    if (release_ > 0) {
                        slope_ = -level_ / static_cast<float>(release_);
                        left_ = release_;
                    }
                    break;
                default:
                    level_ = 0;
                    left_ = std::numeric_limits<std::size_t>::max();
                    return;
            }
            if (left_ > 0) {
                return;
            }
        }
    }

    std::size_t attack_, decay_, hold_, release_;
    float sustain_;
    // sin(90 degrees * x) for x in [0, 1], from the table.
    static float quarter_sine(float x) { return sine().at(std::clamp(x, 0.0f, 1.0f) * 0.25f); }
    bool round_;
    float released_at_ = 0, released_from_ = 0, last_ = 0;  // where the release starts
    int stage_ = 0;
    float level_ = 0, slope_ = 0;
    std::size_t left_ = 0;
};

class Noise {
  public:
    // Setting the lowest bit keeps the state from being 0, from which the shifts and xors in white
    // would never get away. The same seed gives the same noise.
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The upper 24 bits fit a float exactly; scaling maps 0 to -1 and the largest value to
        // just under 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Paul Kellet's economy pink filter over white noise.
    float pink() {
        const float w = white();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
    }

  private:
    std::uint32_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Renders one sounding and adds it to the mix: oscillator or noise, then low-pass, then high-pass,
// then level, envelope and tremolo. The wave is a template parameter, so the sample loop does not
// have to choose it again for each sample. It writes straight into the mix if the sounding fits
// there in one run, and otherwise goes through block.
template <Wave wave>
void render_sounding(const RecipeLayer& layer, const Sounding& s, std::vector<float>& block,
                     Mix& mix) {
    const auto count = static_cast<std::size_t>((s.hold + layer.release) * kSampleRate);
    const auto first = static_cast<std::size_t>(std::lround(s.start * kSampleRate));
    float* out = mix.in_place(first, count);
    if (!out) {
        // The sample loop adds to what is there, so the reused block has to be cleared first.
        block.assign(count, 0.0f);
        out = block.data();
    }
    const SineTable& table = sine();
    const float dt = 1.0f / kSampleRate;
    // Pitch glides exponentially: a fixed factor a sample until it arrives.
    const auto glide_samples = static_cast<std::size_t>(s.glide * kSampleRate);
    // From 220 to 440 Hz in 1000 samples the factor is the 1000th root of 2, which puts the pitch
    // at about 311 Hz halfway. A glide shorter than one sample is left out, and the tone starts on
    // its target.
    const float glide_factor =
        glide_samples > 0 ? std::pow(s.hz / s.hz_from, 1.0f / static_cast<float>(glide_samples))
                          : 1.0f;
    float hz = glide_samples > 0 ? s.hz_from : s.hz;
    // Every sounding starts where a tone running since the start of the sound would be, and the
    // wobbles follow the sound's own clock, so that a loop's stay in step round it.
    float phase = wrap(static_cast<float>(std::fmod(s.start * hz, 1.0)));
    // A 2 Hz wobble in a sounding that starts at 2.25 s has made 4.5 turns, so it begins at phase
    // 0.5.
    float vibrato_phase = wrap(static_cast<float>(std::fmod(s.start * layer.vibrato_hz, 1.0)));
    float tremolo_phase = wrap(static_cast<float>(std::fmod(s.start * layer.tremolo_hz, 1.0)));
    // The wobbles and a moving cutoff change slowly: they are worked out every kControl samples.
    constexpr std::size_t kControl = 16;
    // Each step covers a whole control block, because the phase moves only once every kControl
    // samples.
    const float vibrato_step = layer.vibrato_hz * dt * kControl;
    const float tremolo_step = layer.tremolo_hz * dt * kControl;
    float vibrato_factor = 1, tremolo_factor = 1;
    // A straight-line approximation that holds for small depths: half a semitone swings the pitch
    // by about 2.9% either way.
    const float vibrato = layer.vibrato_depth * 0.05776f;  // semitones to a pitch ratio - 1
    const bool lowpass = layer.lowpass > 0;
    // The cutoff also moves by a fixed factor, applied once per control block: 4000 to 1000 Hz
    // over 16000 samples is 1000 blocks, each multiplying by the 1000th root of 0.25. The max
    // keeps an empty sounding from dividing by 0.
    const float lp_factor = lowpass ? std::pow(layer.lowpass_to / layer.lowpass,
                                               kControl / std::max(1.0f, static_cast<float>(count)))
                                    : 1.0f;
    float lp_hz = layer.lowpass;
    float lp_a = lowpass ? lowpass_coefficient(lp_hz) : 1.0f;
    const bool resonant = lowpass && layer.resonance > 0;
    ResonantLowpass resonant_lp(layer.resonance);
    if (resonant) {
        resonant_lp.tune(lp_hz);
    }
    const float hp_a = layer.highpass > 0 ? lowpass_coefficient(layer.highpass) : 0.0f;
    float lp = 0, hp = 0;
    Noise noise(s.seed);
    Envelope envelope(layer, s.hold);
    const float duty = layer.duty;
    const float level = layer.level * s.velocity;
    const bool highpass = layer.highpass > 0;
    const float tremolo = layer.tremolo_depth;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % kControl == 0) {
            if (vibrato > 0) {
                vibrato_factor = 1 + vibrato * table.at(vibrato_phase);
                vibrato_phase = wrap(vibrato_phase + vibrato_step);
            }
            if (tremolo > 0) {
                // The tremolo only ever lowers the volume: at depth 0.4 the factor moves between 1
                // and 0.6, around 0.8.
                tremolo_factor = 1 - tremolo * (0.5f + 0.5f * table.at(tremolo_phase));
                tremolo_phase = wrap(tremolo_phase + tremolo_step);
            }
            // The first block is skipped, so that the sound starts at exactly layer.lowpass.
            if (lowpass && i > 0 && lp_factor != 1.0f) {
                lp_hz *= lp_factor;
                lp_a = lowpass_coefficient(lp_hz);
                if (resonant) {
                    resonant_lp.tune(lp_hz);
                }
            }
        }
        // The part of a turn made in one sample. advance and blep rely on it being below 1.
        const float step = hz * dt * vibrato_factor;
        float x = 0;
        if constexpr (wave == Wave::sine) {
            x = table.at(phase);
        } else if constexpr (wave == Wave::triangle) {
            // Runs from -1 at phase 0 up to 1 at phase 0.5 and back, with no jump that would need
            // blep.
            x = 1 - 4 * std::abs(phase - 0.5f);
        } else if constexpr (wave == Wave::square) {
            // The wave rises at phase 0 and falls at phase duty. Moving the phase on by 1 - duty
            // brings the fall to 0, where blep expects a jump; it is subtracted because that jump
            // goes down.
            x = (phase < duty ? 1.0f : -1.0f) + blep(phase, step) -
                blep(advance(phase, 1 - duty), step);
        } else if constexpr (wave == Wave::saw) {
            // The saw drops from 1 to -1 where the phase wraps, hence the minus sign.
            x = 2 * phase - 1 - blep(phase, step);
        } else if constexpr (wave == Wave::white) {
            x = noise.white();
        } else {
            x = noise.pink();
        }
        phase = advance(phase, step);
        // After glide_samples multiplications hz has arrived at s.hz, apart from rounding, and
        // stays there.
        if (i < glide_samples) {
            hz *= glide_factor;
        }
        if (resonant) {
            x = resonant_lp.next(x);
        } else if (lowpass) {
            lp += lp_a * (x - lp);
            x = lp;
        }
        if (highpass) {
            // hp follows the slow part of the signal, and taking it away leaves what lies above
            // the cutoff.
            hp += hp_a * (x - hp);
            x -= hp;
        }
        out[i] += x * level * envelope.next() * tremolo_factor;
    }
    // Samples rendered in place are already in the mix; adding them again would double them.
    if (out == block.data()) {
        mix.add(first, block);
    }
}

// render_voice delivers the whole sounding as a block, so the envelope is laid over it afterwards.
// The envelope stays at 0 past its release, which silences whatever the block has beyond that
// point.
void render_voice_sounding(const RecipeLayer& layer, const Sounding& s, std::vector<float>& block,
                           Mix& mix) {
    block = render_voice(layer, s.hold, s.seed);
    Envelope envelope(layer, s.hold);
    for (float& x : block) {
        x *= layer.level * envelope.next();
    }
    mix.add(static_cast<std::size_t>(std::lround(s.start * kSampleRate)), block);
}

// Turns the wave chosen at run time into the matching instance of render_sounding; a voice has its
// own renderer.
void render_wave(const RecipeLayer& layer, const Sounding& s, std::vector<float>& block, Mix& mix) {
    switch (layer.wave) {
        case Wave::voice:
            return render_voice_sounding(layer, s, block, mix);
        case Wave::sine:
            return render_sounding<Wave::sine>(layer, s, block, mix);
        case Wave::triangle:
            return render_sounding<Wave::triangle>(layer, s, block, mix);
        case Wave::square:
            return render_sounding<Wave::square>(layer, s, block, mix);
        case Wave::saw:
            return render_sounding<Wave::saw>(layer, s, block, mix);
        case Wave::white:
            return render_sounding<Wave::white>(layer, s, block, mix);
        case Wave::pink:
            return render_sounding<Wave::pink>(layer, s, block, mix);
    }
}

// A steady rate in a loop of `cycle` seconds, moved to a whole number of turns in the cycle.
float whole_turns(float hz, float cycle) {
    // A rate of 0.4 Hz in a 4 second cycle makes 1.6 turns, which becomes 2 turns or 0.5 Hz. The
    // max keeps a very slow rate at one turn instead of rounding it to none.
    return std::max(1.0f, std::round(hz * cycle)) / cycle;
}

// Lists when and at what pitch a layer sounds: one sounding per audible note if it has notes,
// otherwise one per repeat. Each sounding gets its own seed, so repeated noise does not come out
// identical.
std::vector<Sounding> soundings(const RecipeLayer& layer, const SoundRecipe& recipe,
                                std::uint32_t layer_seed) {
    std::vector<Sounding> out;
    if (!layer.notes.empty()) {
        const double beat = 60.0 / recipe.tempo;
        double at = layer.start;
        double struck = at;  // where the last note (and any chord on it) began
        float previous = 0;
        for (const RecipeNote& note : layer.notes) {
            const double length = note.beats * beat;
            // A chord note starts with the note before it and does not move the time on. At tempo
            // 120 a one-beat note, a chord note and another note start at 0, 0 and 0.5 s.
            if (!note.chord) {
                struck = at;
                at += length;
            }
            // A note with no pitch is a rest: it takes up its time but adds no sounding. It leaves
            // previous alone, so the next note can still slide from the one before the rest.
            if (note.hz > 0) {
                const bool slides = layer.slide > 0 && previous > 0 && !note.chord;
                out.push_back({struck, static_cast<float>(length) * layer.gate,
                               slides ? previous : note.hz, note.hz, slides ? layer.slide : 0,
                               layer_seed + static_cast<std::uint32_t>(out.size()) * 7919u,
                               note.velocity});
                // A slide leads from one main note to the next; chord notes neither slide nor
                // serve as its origin.
                if (!note.chord) {
                    previous = note.hz;
                }
            }
        }
        return out;
    }
    const float hold = layer.held();
    for (int r = 0; r < layer.repeat; ++r) {
        // Each start is worked out from r and not from the start before it, so rounding errors do
        // not add up. With sweep_to set, the pitch glides from hz to sweep_to within sweep_time.
        Sounding s{layer.start + static_cast<double>(r) * layer.every,
                   hold,
                   layer.hz,
                   layer.sweep_to > 0 ? layer.sweep_to : layer.hz,
                   layer.sweep_to > 0 ? layer.sweep_time : 0,
                   layer_seed + static_cast<std::uint32_t>(r) * 7919u};
        out.push_back(s);
    }
    return out;
}

// Each sample plus `repeats` copies of the sound, `delay` apart, each `gain` times quieter.
void add_echo(const SoundRecipe& recipe, std::vector<float>& samples, bool circular) {
    if (recipe.echo_repeats == 0 || recipe.echo_gain == 0) {
        return;
    }
    // The echoes are taken from a copy; reading from samples while writing to it would echo the
    // echoes as well.
    const std::vector<float> dry = samples;
    const auto delay = static_cast<std::size_t>(recipe.echo_delay * kSampleRate);
    float gain = 1;
    for (int k = 1; k <= recipe.echo_repeats; ++k) {
        // The gain is multiplied once per copy: an echo_gain of 0.5 gives 0.5, 0.25, 0.125.
        gain *= recipe.echo_gain;
        const std::size_t offset = delay * static_cast<std::size_t>(k);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const std::size_t to = i + offset;
            // In a loop the tail of the echo lands at the start of the cycle, and the modulo also
            // covers a delay longer than the cycle. Elsewhere it is cut at the end of the buffer.
            if (circular) {
                samples[to % samples.size()] += gain * dry[i];
            } else if (to < samples.size()) {
                samples[to] += gain * dry[i];
            }
        }
    }
}

// A high-pass at 20 Hz that takes out any DC offset. A loop's filter first runs over the last
// half second of its cycle, so that it has settled into the cycle when it writes it.
void remove_dc(std::vector<float>& samples, bool circular) {
    const float r = 1.0f - static_cast<float>(kTau * 20.0 / kSampleRate);
    float previous_in = 0, previous_out = 0;
    const auto filter = [&](float x) {
        // Only changes in the input pass through; for a constant input the first two terms cancel
        // and the output fades by the factor r each sample.
        const float out = x - previous_in + r * previous_out;
        previous_in = x;
        previous_out = out;
        return out;
    };
    if (circular) {
        // A loop shorter than half a second is run through once in full. The lead-in ends on the
        // last sample, which is the one that comes before sample 0 in the cycle.
        const std::size_t lead_in = std::min(samples.size(), std::size_t{kSampleRate / 2});
        for (std::size_t i = samples.size() - lead_in; i < samples.size(); ++i) {
            (void)filter(samples[i]);
        }
    }
    for (float& x : samples) {
        x = filter(x);
    }
}

}  // namespace

// The loudness in LUFS that each kind is levelled to before the recipe's own gain_db is added;
// nearer 0 is louder. The return after the switch serves values outside the enum.
float target_loudness(SoundKind kind) {
    switch (kind) {
        case SoundKind::praise:
            return -16;
        case SoundKind::effect:
            return -21;
        case SoundKind::tap:
            return -25;
        case SoundKind::loop:
            return -26;
        case SoundKind::music:
            return -30;
    }
    return -21;
}

// Measures finished samples the same way the level stage does: integrated loudness for a loop, the
// loudest moment for anything else.
float loudness_lufs(std::span<const std::int16_t> samples, bool loops) {
    std::vector<float> x(samples.size());
    std::transform(samples.begin(), samples.end(), x.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768; });
    return loops ? integrated_lufs(x, true) : momentary_max_lufs(x);
}

// The recipe is a copy because a loop's rates are changed in it. work holds pointers into
// recipe.layers, so that vector must not be resized once work is filled, and a copied State would
// still point at the old layers.
struct SoundRender::State {
    State(const SoundRecipe& given, float cycle, std::size_t length)
        : recipe(given), mix(length, given.loops()) {
        // The take number enters the seed, so each take gets different noise, and every layer then
        // moves the seed on to get its own.
        std::uint32_t seed = 0x9e3779b9u + given.take * 0x85ebca6bu;
        for (RecipeLayer& layer : recipe.layers) {
            seed = seed * 747796405u + 2891336453u;
            if (recipe.kind == SoundKind::loop) {
                // The tone and its wobbles then end the cycle at the phase where they began, so
                // the seam does not click. Layers with notes or a sweep keep their pitch.
                if (layer.notes.empty() && layer.sweep_to == 0) {
                    layer.hz = whole_turns(layer.hz, cycle);
                }
                if (layer.vibrato_hz > 0) {
                    layer.vibrato_hz = whole_turns(layer.vibrato_hz, cycle);
                }
                if (layer.tremolo_hz > 0) {
                    layer.tremolo_hz = whole_turns(layer.tremolo_hz, cycle);
                }
            }
            for (const Sounding& s : soundings(layer, recipe, seed)) {
                work.emplace_back(&layer, s);
            }
        }
    }

    SoundRecipe recipe;
    Mix mix;
    std::vector<float> block;
    std::vector<std::pair<const RecipeLayer*, Sounding>> work;
    std::size_t next = 0;
    FinishStage stage = FinishStage::takes;
    float gain = 1;
    RenderedSound out;
};

// Plans the render without making any samples. A sound that ends gets room for its last echo: 1 s
// with 3 repeats 0.25 s apart takes 1.75 s. A loop keeps its exact cycle, since its echoes wrap
// round.
SoundRender::SoundRender(const SoundRecipe& recipe) {
    const float cycle = recipe.rendered_length();
    const float echo_tail =
        recipe.loops() ? 0.0f : recipe.echo_delay * static_cast<float>(recipe.echo_repeats);
    state_ = std::make_unique<State>(recipe, cycle,
                                     static_cast<std::size_t>((cycle + echo_tail) * kSampleRate));
}

// Defined here because unique_ptr needs the complete State to delete it.
SoundRender::~SoundRender() = default;

// Renders whole soundings until their lengths add up to voice_seconds, so it can overshoot: with a
// budget of 1 and soundings of 0.6 s it renders two. Returns true once none are left.
bool SoundRender::step(float voice_seconds) {
    State& st = *state_;
    float done = 0;
    while (st.next < st.work.size() && done < voice_seconds) {
        const auto& [layer, sounding] = st.work[st.next++];
        render_wave(*layer, sounding, st.block, st.mix);
        done += sounding.hold + layer->release;
    }
    return st.next == st.work.size();
}

bool SoundRender::finish_some() {
    State& st = *state_;
    const bool circular = st.mix.circular();
    std::vector<float>& samples = st.mix.data();
    switch (st.stage) {
        case FinishStage::takes:
            // All the other takes are rendered in full within this one call. take_of sets takes to
            // 1, so they do not render further takes themselves.
            for (int take = 1; take < st.recipe.takes; ++take) {
                st.out.takes.push_back(
                    std::make_shared<const RenderedSound>(render_sound(take_of(st.recipe, take))));
            }
            st.stage = FinishStage::echo;
            return false;
        case FinishStage::echo:
            add_echo(st.recipe, samples, circular);
            st.stage = FinishStage::dc;
            return false;
        case FinishStage::dc:
            remove_dc(samples, circular);
            st.stage = FinishStage::level;
            return false;
        case FinishStage::level: {
            const float loudness =
                circular ? integrated_lufs(samples, true) : momentary_max_lufs(samples);
            const float target = target_loudness(st.recipe.kind) + st.recipe.gain_db;
            // Turns the difference in dB into a factor: from -27 to -21 LUFS is 6 dB, or about 2.
            st.gain = std::pow(10.0f, (target - loudness) / 20);
            float peak = 0;
            for (float x : samples) {
                peak = std::max(peak, std::abs(x));
            }
            // The peak limit wins over the loudness target. A peak of 0.6 with gain 2 would reach
            // 1.2, so the gain drops to 0.891 / 0.6 = 1.485 and the sound stays quieter than its
            // target.
            if (peak * st.gain > kPeakCeiling) {
                st.gain = kPeakCeiling / peak;
            }
            st.stage = FinishStage::samples;
            return false;
        }
        case FinishStage::samples:
            st.out.loops = circular;
            st.out.plays_out = st.recipe.kind == SoundKind::praise;
            st.out.samples.reserve(samples.size());
            for (float x : samples) {
                // The clamp comes before the cast, because converting a float that does not fit an
                // int16_t is undefined. Even 32767 + 0.5 is cut back to 32767.
                const float scaled = std::clamp(x * st.gain * 32767.0f, -32767.0f, 32767.0f);
                // Rounded half away from zero, as std::lround does, without its library call.
                st.out.samples.push_back(
                    static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f)));
            }
            st.stage = FinishStage::done;
            return true;
        case FinishStage::done:
            return true;
    }
    return true;
}

// Completes the render from wherever earlier calls to step and finish_some left it. The result is
// moved out, so call this once.
RenderedSound SoundRender::finish() {
    while (!step(kMaxVoiceSeconds)) {
    }
    while (!finish_some()) {
    }
    return std::move(state_->out);
}

RenderedSound render_sound(const SoundRecipe& recipe) {
    return SoundRender(recipe).finish();
}

SoundRecipe take_of(const SoundRecipe& recipe, int take) {
    SoundRecipe out = recipe;
    out.takes = 1;
    out.take = static_cast<std::uint32_t>(take);
    // Takes alternate above and below the first, spread evenly out to the full span.
    const int steps = recipe.takes / 2;
    // With 5 takes and vary_cents 30 there are 2 steps: takes 1 to 4 get +15, -15, +30 and -30
    // cents. Take 0 keeps its pitch, and so does a recipe with one take, where steps is 0 and
    // could not be divided by.
    const float cents = take == 0 || steps == 0
                            ? 0.0f
                            : recipe.vary_cents * static_cast<float>((take + 1) / 2) /
                                  static_cast<float>(steps) * (take % 2 == 1 ? 1.0f : -1.0f);
    const float factor = std::pow(2.0f, cents / 1200);
    for (RecipeLayer& layer : out.layers) {
        // Multiplying leaves a 0 at 0, so a rest stays a rest and a layer without a sweep does not
        // gain one.
        layer.hz *= factor;
        layer.sweep_to *= factor;
        for (RecipeNote& note : layer.notes) {
            note.hz *= factor;
        }
        for (float& hz : layer.intonation) {
            hz *= factor;
        }
    }
    return out;
}

std::string wav_header(std::size_t sample_count) {
    std::string out;
    // Numbers are written byte by byte, lowest first, as WAV requires, whatever the byte order of
    // the machine.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    const auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto data = static_cast<std::uint32_t>(sample_count * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data: 3 samples make 6 data bytes, a size of 42 and a file of 50 bytes.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all follow from mono
    // 16-bit samples and have to change together.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    return out;
}

std::string wav_file_bytes(std::span<const std::int16_t> samples) {
    std::string out = wav_header(samples.size());
    const std::size_t header = out.size();
    out.resize(header + samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The unsigned type keeps the bit pattern of negative samples: -2 becomes 0xfffe and is
        // stored as fe ff.
        const auto s = static_cast<std::uint16_t>(samples[i]);
        out[header + 2 * i] = static_cast<char>(s & 0xff);
        out[header + 2 * i + 1] = static_cast<char>(s >> 8);
    }
    return out;
}

}  // namespace engine
