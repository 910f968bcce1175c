// Measurements of rendered PCM for the sound tests, written apart from the engine's own so that
// they check it: loudness as the ear weighs it (ITU-R BS.1770's K-weighting, bilinear-transformed
// for 44.1 kHz), the share of a mix's loudness one sound carries, the energy above a frequency,
// and the first two formants of a voice (linear prediction over short frames).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace sound_measure {

inline constexpr double kRate = 44100;
inline constexpr double kPi = 3.141592653589793;

inline std::vector<double> to_double(std::span<const std::int16_t> pcm) {
    std::vector<double> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](std::int16_t s) { return s / 32768.0; });
    return out;
}

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double next(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighted signal: the head's high shelf, then the low cut of the revised low-frequency
// B-curve.
inline std::vector<double> k_weighted(const std::vector<double>& x) {
    double k = std::tan(kPi * 1681.974450955533 / kRate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q1 + k * k;
    Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / q1 + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q1 + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / kRate);
    const double q2 = 0.5003270373238773;
    a0 = 1 + k / q2 + k * k;
    Biquad low_cut{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q2 + k * k) / a0};
    std::vector<double> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] = low_cut.next(shelf.next(x[i]));
    }
    return out;
}

inline double lufs(double mean_square) {
    return mean_square > 0 ? -0.691 + 10 * std::log10(mean_square) : -200;
}

// The loudest 400 ms (momentary loudness), a short sound padded with silence.
inline double momentary_max(const std::vector<double>& x) {
    const std::vector<double> k = k_weighted(x);
    const auto window = static_cast<std::size_t>(0.4 * kRate);
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        sum += k[i] * k[i];
        if (i >= window) {
            sum -= k[i - window] * k[i - window];
        }
        loudest = std::max(loudest, sum);
    }
    return lufs(loudest / static_cast<double>(window));
}

// Integrated loudness: 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU under the mean.
// A loop is weighed round its seam, as it plays: its blocks run on into the next repeat.
inline double integrated(const std::vector<double>& x, bool loops) {
    const auto block = static_cast<std::size_t>(0.4 * kRate), hop = block / 4;
    std::vector<double> in;
    for (int copy = 0; copy < (loops ? 3 : 1); ++copy) {
        in.insert(in.end(), x.begin(), x.end());
    }
    in.resize(std::max(in.size(), block), 0.0);
    const std::vector<double> k = k_weighted(in);
    const std::size_t first = loops ? x.size() : 0;
    const std::size_t last = loops ? 2 * x.size() : k.size() - block + 1;
    std::vector<double> blocks;
    for (std::size_t at = first; at < last; at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) {
            sum += k[i] * k[i];
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    const auto gated_mean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double b : blocks) {
            if (lufs(b) > gate) {
                sum += b;
                ++n;
            }
        }
        return n > 0 ? sum / n : 0.0;
    };
    return lufs(gated_mean(lufs(gated_mean(-70)) - 10));
}

// The share of the mix's K-weighted energy over its first `seconds` that `one` brings, when
// `one` and `other` start together.
inline double loudness_share(const std::vector<double>& one, const std::vector<double>& other,
                             double seconds) {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> a(n, 0.0), b(n, 0.0);
    std::copy_n(one.begin(), std::min(n, one.size()), a.begin());
    std::copy_n(other.begin(), std::min(n, other.size()), b.begin());
    const auto energy = [](const std::vector<double>& v) {
        double sum = 0;
        for (double s : k_weighted(v)) {
            sum += s * s;
        }
        return sum;
    };
    return energy(a) / (energy(a) + energy(b));
}

// The share of the energy above `hz` (a fourth-order Butterworth high-pass split).
inline double energy_above(const std::vector<double>& x, double hz) {
    const double k = std::tan(kPi * hz / kRate);
    const auto section = [&](double q) {
        const double a0 = 1 + k / q + k * k;
        return Biquad{1 / a0, -2 / a0, 1 / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    };
    Biquad s1 = section(0.5411961), s2 = section(1.3065630);
    double high = 0, all = 0;
    for (double v : x) {
        const double h = s2.next(s1.next(v));
        high += h * h;
        all += v * v;
    }
    return high / all;
}

// The pitch (Hz) of each voiced 30 ms frame, from the strongest self-similarity between 150 and
// 1000 Hz, smoothed over three frames; frames under a twentieth of the loudest, or without a
// clear period, are left out.
inline std::vector<double> pitches(const std::vector<double>& x) {
    const auto frame = static_cast<std::size_t>(0.03 * kRate);
    const auto shortest = static_cast<std::size_t>(kRate / 1000),
               longest = static_cast<std::size_t>(kRate / 150);
    double loudest = 0;
    for (double v : x) {
        loudest = std::max(loudest, std::abs(v));
    }
    std::vector<double> out;
    for (std::size_t at = 0; at + frame + longest <= x.size(); at += frame / 2) {
        const auto correlation = [&](std::size_t lag) {
            double sum = 0, e0 = 0, e1 = 0;
            for (std::size_t i = at; i < at + frame; ++i) {
                sum += x[i] * x[i + lag];
                e0 += x[i] * x[i];
                e1 += x[i + lag] * x[i + lag];
            }
            return e0 > 0 && e1 > 0 ? sum / std::sqrt(e0 * e1) : 0.0;
        };
        double peak_level = 0;
        for (std::size_t i = at; i < at + frame; ++i) {
            peak_level = std::max(peak_level, std::abs(x[i]));
        }
        if (peak_level < 0.05 * loudest) {
            continue;
        }
        // The shortest lag nearly as self-similar as the best one, so that two periods are not
        // taken for one.
        std::vector<double> c(longest + 2, 0.0);
        double strongest = 0;
        for (std::size_t lag = shortest; lag <= longest + 1; ++lag) {
            c[lag] = correlation(lag);
            strongest = std::max(strongest, c[lag]);
        }
        std::size_t best = 0;
        for (std::size_t lag = shortest + 1; lag <= longest && strongest > 0.85; ++lag) {
            if (c[lag] >= 0.95 * strongest && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) {
                best = lag;
                break;
            }
        }
        if (best > 0) {
            out.push_back(kRate / static_cast<double>(best));
        }
    }
    // A median of three neighbours, so that one frame taken an octave off does not count.
    std::vector<double> smooth = out;
    for (std::size_t f = 1; f + 1 < out.size(); ++f) {
        std::array<double, 3> three = {out[f - 1], out[f], out[f + 1]};
        std::sort(three.begin(), three.end());
        smooth[f] = three[1];
    }
    return smooth;
}

// The energy at each note from `low` to `high` (MIDI numbers, A4 = 69) over samples
// [from, to): Hann-windowed 2048-sample frames, each note's frequency picked out on its own.
inline std::vector<double> note_energies(const std::vector<double>& x, std::size_t from,
                                         std::size_t to, int low, int high) {
    constexpr std::size_t frame = 2048;
    std::vector<double> out(static_cast<std::size_t>(high - low + 1), 0.0);
    to = std::min(to, x.size());
    for (std::size_t at = from; at + frame <= to || (at == from && at < to); at += frame / 2) {
        for (int note = low; note <= high; ++note) {
            const double hz = 440 * std::pow(2.0, (note - 69) / 12.0);
            const double w = 2 * std::cos(2 * kPi * hz / kRate);
            double s1 = 0, s2 = 0;
            for (std::size_t i = 0; i < frame; ++i) {
                const double v = at + i < to ? x[at + i] : 0.0;
                const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / frame);
                const double s0 = v * hann + w * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            out[static_cast<std::size_t>(note - low)] += s1 * s1 + s2 * s2 - w * s1 * s2;
        }
    }
    return out;
}

// The loudest note from `low` to `high` over samples [from, to).
inline int loudest_note(const std::vector<double>& x, std::size_t from, std::size_t to, int low,
                        int high) {
    const std::vector<double> e = note_energies(x, from, to, low, high);
    return low + static_cast<int>(std::max_element(e.begin(), e.end()) - e.begin());
}

// The share of the energy from C4 to C8 that falls on the notes of C major (its white keys).
inline double share_in_c_major(const std::vector<double>& x) {
    const std::vector<double> e = note_energies(x, 0, x.size(), 60, 108);
    double in = 0, all = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        const int pitch_class = static_cast<int>(i) % 12;
        const bool white = pitch_class != 1 && pitch_class != 3 && pitch_class != 6 &&
                           pitch_class != 8 && pitch_class != 10;
        in += white ? e[i] : 0;
        all += e[i];
    }
    return in / all;
}

// The loudness (dB, K-weighted mean square) of each `seconds`-long slice of a loop.
inline std::vector<double> slice_levels(const std::vector<double>& x, double seconds) {
    std::vector<double> twice = x;
    twice.insert(twice.end(), x.begin(), x.end());
    const std::vector<double> k = k_weighted(twice);
    const auto slice = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> out;
    for (std::size_t at = x.size(); at + slice <= k.size(); at += slice) {
        double sum = 0;
        for (std::size_t i = at; i < at + slice; ++i) {
            sum += k[i] * k[i];
        }
        out.push_back(10 * std::log10(sum / static_cast<double>(slice) + 1e-12));
    }
    return out;
}

// How strongly a loop's loudness repeats within its cycle: the largest correlation of its
// loudness contour (20 ms slices) with itself shifted round, past the shift where the two first
// stop looking alike (so that a slow swell is not taken for a repeat). A steady beat of bursts
// comes near 1; bursts that fall irregularly stay well under.
inline double self_similarity(const std::vector<double>& x) {
    std::vector<double> levels = slice_levels(x, 0.02);
    double mean = 0;
    for (double v : levels) {
        mean += v / static_cast<double>(levels.size());
    }
    double energy = 0;
    for (double& v : levels) {
        v -= mean;
        energy += v * v;
    }
    const std::size_t n = levels.size();
    std::vector<double> r(n, 0.0);
    for (std::size_t lag = 0; lag < n; ++lag) {
        for (std::size_t i = 0; i < n; ++i) {
            r[lag] += levels[i] * levels[(i + lag) % n] / energy;
        }
    }
    std::size_t apart = 1;
    while (apart < n / 2 && r[apart] > 0) {
        ++apart;
    }
    double most = 0;
    for (std::size_t lag = apart; lag + apart <= n; ++lag) {
        most = std::max(most, r[lag]);
    }
    return most;
}

struct Formants {
    double f1 = 0, f2 = 0;
};

// The median first two formants over the voiced frames: the signal brought down to 11 025 Hz,
// pre-emphasised, and in 30 ms frames fitted with a tenth-order all-pole model, whose envelope's
// first two peaks are the formants.
inline Formants formants(const std::vector<double>& x) {
    constexpr std::size_t kDown = 4;
    constexpr double rate = kRate / kDown;
    std::vector<double> low;
    for (std::size_t i = 0; i + kDown <= x.size(); i += kDown) {
        double sum = 0;
        for (std::size_t j = 0; j < kDown; ++j) {
            sum += x[i + j];
        }
        low.push_back(sum / kDown);
    }
    for (std::size_t i = low.size(); i-- > 1;) {
        low[i] -= 0.9 * low[i - 1];
    }
    constexpr std::size_t frame = 330, order = 10;
    double loudest = 0;
    for (double v : low) {
        loudest = std::max(loudest, std::abs(v));
    }
    std::vector<double> f1s, f2s;
    for (std::size_t at = 0; at + frame <= low.size(); at += frame / 2) {
        std::vector<double> w(frame);
        double energy = 0;
        for (std::size_t i = 0; i < frame; ++i) {
            w[i] = low[at + i] *
                   (0.54 - 0.46 * std::cos(2 * kPi * static_cast<double>(i) / (frame - 1)));
            energy += w[i] * w[i];
        }
        if (std::sqrt(energy / frame) < 0.05 * loudest) {
            continue;
        }
        std::vector<double> r(order + 1, 0.0);
        for (std::size_t lag = 0; lag <= order; ++lag) {
            for (std::size_t i = lag; i < frame; ++i) {
                r[lag] += w[i] * w[i - lag];
            }
        }
        // Levinson-Durbin.
        std::vector<double> a(order + 1, 0.0);
        a[0] = 1;
        double error = r[0];
        for (std::size_t i = 1; i <= order && error > 0; ++i) {
            double acc = r[i];
            for (std::size_t j = 1; j < i; ++j) {
                acc += a[j] * r[i - j];
            }
            const double reflection = -acc / error;
            std::vector<double> next = a;
            for (std::size_t j = 1; j < i; ++j) {
                next[j] = a[j] + reflection * a[i - j];
            }
            next[i] = reflection;
            a = next;
            error *= 1 - reflection * reflection;
        }
        std::vector<double> envelope;
        for (double hz = 150; hz <= 5000; hz += 10) {
            std::complex<double> sum = 0;
            for (std::size_t j = 0; j <= order; ++j) {
                sum += a[j] * std::polar(1.0, -2 * kPi * hz / rate * static_cast<double>(j));
            }
            envelope.push_back(1 / std::norm(sum));
        }
        // A formant stands out: its peak at least 3 dB over the dips on either side of it, so
        // that a ripple between two harmonics of a high voice is not taken for one.
        std::vector<double> peaks;
        for (std::size_t i = 1; i + 1 < envelope.size(); ++i) {
            if (envelope[i] <= envelope[i - 1] || envelope[i] < envelope[i + 1]) {
                continue;
            }
            double left = envelope[i], right = envelope[i];
            for (std::size_t j = i; j-- > 0 && envelope[j] <= envelope[i];) {
                left = std::min(left, envelope[j]);
            }
            for (std::size_t j = i + 1; j < envelope.size() && envelope[j] <= envelope[i]; ++j) {
                right = std::min(right, envelope[j]);
            }
            if (envelope[i] >= 2 * std::max(left, right)) {
                peaks.push_back(150 + 10 * static_cast<double>(i));
            }
        }
        if (peaks.size() >= 2) {
            f1s.push_back(peaks[0]);
            f2s.push_back(peaks[1]);
        }
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty()) {
            return 0.0;
        }
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(f1s), median(f2s)};
}

}  // namespace sound_measure
