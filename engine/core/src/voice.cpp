#include "engine/voice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/synth.h"

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kDt = 1.0f / kSampleRate;
// The formants move slowly: their filters are worked out every kControl samples.
constexpr std::size_t kControl = 16;
constexpr float kGlide = 0.05f;         // seconds from one vowel's formants to the next
constexpr float kOnsetGlide = 0.09f;    // seconds a "w" or "y" takes to open into its vowel
constexpr float kBreathOnset = 0.07f;   // seconds of an "h" before the voice comes in
constexpr float kSyllableEdge = 0.03f;  // seconds a syllable swells in and dies away over

// Bandwidths of the four formants (Hz), a little broad as a child's are.
constexpr std::array<float, 4> kBandwidths = {110, 150, 220, 300};

// A two-pole resonance with unity gain at 0 Hz, so that a cascade of them shapes the pulse's
// spectrum without changing its overall level much.
struct Resonator {
    float a = 1, b = 0, c = 0;
    float y1 = 0, y2 = 0;

    void tune(float hz, float bandwidth) {
        const double r = std::exp(-kPi * bandwidth * kDt);
        c = static_cast<float>(-r * r);
        b = static_cast<float>(2 * r * std::cos(2 * kPi * hz * kDt));
        a = 1 - b - c;
    }
    float next(float x) {
        const float y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

class Random {
  public:
    explicit Random(std::uint32_t seed) : state_(seed | 1u) {}
    float next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// The glottal flow over one period (Rosenberg's pulse): opening, closing, then shut.
float glottal_flow(float phase) {
    constexpr float kOpening = 0.4f, kClosing = 0.16f;
    if (phase < kOpening) {
        return 0.5f * (1 - std::cos(static_cast<float>(kPi) * phase / kOpening));
    }
    if (phase < kOpening + kClosing) {
        return std::cos(static_cast<float>(kPi) * 0.5f * (phase - kOpening) / kClosing);
    }
    return 0;
}

// The pitch at `t` seconds of `length`: the intonation's points spread evenly over it, joined
// by smooth turns on a musical (logarithmic) scale.
float pitch_at(const std::vector<float>& line, float t, float length) {
    if (line.empty()) {
        return 400;
    }
    if (line.size() == 1 || length <= 0) {
        return line.front();
    }
    const float x = std::clamp(t / length, 0.0f, 1.0f) * static_cast<float>(line.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(x), line.size() - 2);
    const float f = x - static_cast<float>(i);
    const float smooth = f * f * (3 - 2 * f);
    return line[i] * std::pow(line[i + 1] / line[i], smooth);
}

// What the voice does at one moment: where its formants are, how loud its voicing and its
// breath are.
struct Moment {
    std::array<float, 4> formants{};
    float voicing = 0;
    float breath = 0;
};

float ramp(float t, float over) {
    return over > 0 ? std::clamp(t / over, 0.0f, 1.0f) : 1.0f;
}

std::array<float, 4> blend(const std::array<float, 4>& from, const std::array<float, 4>& to,
                           float f) {
    std::array<float, 4> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = from[k] + (to[k] - from[k]) * f;
    }
    return out;
}

// The utterance as a timeline of syllables, asked what happens at any moment.
class Utterance {
  public:
    Utterance(const RecipeLayer& layer) : layer_(layer) {}

    // `t` seconds in; past the last syllable the last vowel is held (its release).
    Moment at(float t) {
        while (index_ + 1 < layer_.vowels.size() && t >= begin_ + current().seconds) {
            if (!current().rest) {
                previous_ = &current();
            }
            begin_ += current().seconds;
            ++index_;
        }
        Moment m;
        const RecipeSyllable& s = current();
        const float in = t - begin_;
        if (s.rest) {
            m.formants = previous_ ? vowel_formants(previous_->vowel) : vowel_formants(Vowel::a);
            return m;
        }
        const std::array<float, 4>& target = vowel_formants(s.vowel);
        const bool joined = index_ > 0 && !layer_.vowels[index_ - 1].rest;
        if (s.onset == Onset::w || s.onset == Onset::y) {
            const Vowel glide_from = s.onset == Onset::w ? Vowel::u : Vowel::i;
            m.formants = blend(vowel_formants(glide_from), target, ramp(in, kOnsetGlide));
        } else if (joined && previous_) {
            m.formants = blend(vowel_formants(previous_->vowel), target, ramp(in, kGlide));
        } else {
            m.formants = target;
        }
        // A joined vowel carries straight on from the one before; any other swells in.
        const float swell = joined && s.onset == Onset::none ? 1.0f : ramp(in, kSyllableEdge);
        const bool last = index_ + 1 == layer_.vowels.size();
        const bool next_joined = !last && !layer_.vowels[index_ + 1].rest &&
                                 layer_.vowels[index_ + 1].onset == Onset::none;
        const float fade = last || next_joined ? 1.0f : ramp(s.seconds - in, kSyllableEdge);
        m.voicing = swell * fade;
        m.breath = layer_.breath * m.voicing;
        if (s.onset == Onset::h) {
            // Breath alone first, then the voice comes in under it.
            const float voice_in = ramp(in - kBreathOnset * 0.6f, kBreathOnset * 0.6f);
            m.breath =
                std::max(m.breath, fade * 0.9f * (1 - 0.7f * ramp(in - kBreathOnset, 0.05f)));
            m.voicing *= voice_in;
        }
        if (s.onset == Onset::w || s.onset == Onset::y) {
            m.voicing *= 0.6f + 0.4f * ramp(in, kOnsetGlide);
        }
        return m;
    }

  private:
    const RecipeSyllable& current() const { return layer_.vowels[index_]; }

    const RecipeLayer& layer_;
    std::size_t index_ = 0;
    float begin_ = 0;
    const RecipeSyllable* previous_ = nullptr;
};

}  // namespace

const std::array<float, 4>& vowel_formants(Vowel vowel) {
    static const std::array<std::array<float, 4>, 5> table = {{
        {400, 2900, 3700, 4700},   // i, "ee"
        {650, 2450, 3500, 4600},   // e, "eh"
        {1000, 1550, 3300, 4500},  // a, "ah"
        {600, 1100, 3200, 4500},   // o, "oh"
        {430, 1050, 3000, 4400},   // u, "oo"
    }};
    return table[static_cast<std::size_t>(vowel)];
}

std::vector<float> render_voice(const RecipeLayer& layer, float hold, std::uint32_t seed) {
    const auto count = static_cast<std::size_t>((hold + layer.release) * kSampleRate);
    std::vector<float> out(count, 0.0f);
    const float spoken = layer.vowels_length();
    Utterance utterance(layer);
    Random random(seed);
    std::array<Resonator, 4> formants;
    Moment moment;
    float phase = 0;
    float period_jitter = 0, period_shimmer = 1;
    float last_flow = 0;
    float breath_lp = 0;
    float voicing = 0, breath = 0;  // smoothed towards the moment's, against zipper noise
    float line_hz = 400;
    const float smoothing = 1 - std::exp(-1.0f / (0.004f * kSampleRate));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * kDt;
        if (i % kControl == 0) {
            moment = utterance.at(std::min(t, std::max(0.0f, spoken - 1e-4f)));
            for (std::size_t k = 0; k < formants.size(); ++k) {
                formants[k].tune(moment.formants[k], kBandwidths[k]);
            }
            line_hz = pitch_at(layer.intonation, t, spoken);
        }
        voicing += smoothing * (moment.voicing - voicing);
        breath += smoothing * (moment.breath - breath);
        const float hz = line_hz * (1 + period_jitter);
        phase += hz * kDt;
        if (phase >= 1) {
            phase -= 1;
            period_jitter = layer.jitter * random.next();
            period_shimmer = 1 + 2 * layer.jitter * random.next();
        }
        // The flow's slope is what radiates from the lips; scaled by the period, so that a
        // higher voice is not a louder one.
        const float flow = glottal_flow(phase);
        const float pulse = (flow - last_flow) * static_cast<float>(kSampleRate) / hz;
        last_flow = flow;
        // Breath is noise, softened, strongest while the glottis is open.
        breath_lp += 0.5f * (random.next() - breath_lp);
        const float aspiration = breath_lp * breath * (0.4f + 0.6f * flow);
        float x = pulse * voicing * period_shimmer * 0.25f + aspiration;
        for (Resonator& r : formants) {
            x = r.next(x);
        }
        out[i] = x;
    }
    return out;
}

}  // namespace engine
