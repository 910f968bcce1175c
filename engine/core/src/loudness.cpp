/*
 * Measures how loud a sound is heard to be, in LUFS after BS.1770. Samples pass through two
 * filters in series that weight frequencies as the ear does, and the squared output is averaged
 * over windows of 400 ms. momentary_max_lufs slides such a window sample by sample and reports the
 * loudest; integrated_lufs takes overlapping blocks, drops the quiet ones and averages the rest.
 */
#include "engine/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/synth.h"

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793;
// Stands in for the logarithm of zero, far below any gate used here.
constexpr float kSilent = -200;

// A second-order filter with its coefficients already divided by a0. It remembers the last two
// inputs and outputs, so samples must be fed in order and each signal needs a fresh filter.
struct Biquad {
    float b0, b1, b2, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float next(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// BS.1770's two filters, designed for our sample rate from their analogue prototypes.
class KWeighting {
  public:
    KWeighting() {
        const double rate = kSampleRate;
        // The tangent makes up for the frequency shift of the bilinear transform, so that the
        // corner lands where it should at this sample rate.
        double k = std::tan(kPi * 1681.974450955533 / rate);
        constexpr double kShelfQ = 0.7071752369554196;
        const double vh = std::pow(10.0, 3.999843853973347 / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1 + k / kShelfQ + k * k;
        shelf_ = {static_cast<float>((vh + vb * k / kShelfQ + k * k) / a0),
                  static_cast<float>(2 * (k * k - vh) / a0),
                  static_cast<float>((vh - vb * k / kShelfQ + k * k) / a0),
                  static_cast<float>(2 * (k * k - 1) / a0),
                  static_cast<float>((1 - k / kShelfQ + k * k) / a0)};
        k = std::tan(kPi * 38.13547087602444 / rate);
        constexpr double kCutQ = 0.5003270373238773;
        a0 = 1 + k / kCutQ + k * k;
        // The numerator 1, -2, 1 adds up to zero, so a constant offset in the samples dies away
        // and does not count as loudness.
        cut_ = {1, -2, 1, static_cast<float>(2 * (k * k - 1) / a0),
                static_cast<float>((1 - k / kCutQ + k * k) / a0)};
    }
    float next(float x) { return cut_.next(shelf_.next(x)); }

  private:
    Biquad shelf_{}, cut_{};
};

float lufs(double mean_square) {
    return mean_square > 0 ? static_cast<float>(-0.691 + 10 * std::log10(mean_square)) : kSilent;
}

// 400 ms of samples, with a hop of a quarter of that: at 48000 samples a second, 19200 and 4800.
constexpr std::size_t kWindow = kSampleRate * 4 / 10;
constexpr std::size_t kHop = kWindow / 4;

// The K-weighted energy of each 100 ms of the samples (the last one padded with silence). A
// loop's filters first run over the end of its cycle, so that they have settled into it.
std::vector<double> hop_energies(std::span<const float> samples, bool circular) {
    KWeighting filter;
    if (circular) {
        // A loop shorter than a window is run through once in full.
        const std::size_t lead_in = std::min(samples.size(), kWindow);
        for (std::size_t i = samples.size() - lead_in; i < samples.size(); ++i) {
            (void)filter.next(samples[i]);
        }
    }
    // Rounded up, so that leftover samples get a hop of their own.
    std::vector<double> hops((samples.size() + kHop - 1) / kHop, 0.0);
    for (std::size_t h = 0; h < hops.size(); ++h) {
        float sum = 0;
        const std::size_t end = std::min(samples.size(), (h + 1) * kHop);
        for (std::size_t i = h * kHop; i < end; ++i) {
            const float y = filter.next(samples[i]);
            sum += y * y;
        }
        hops[h] = sum;
    }
    return hops;
}

}  // namespace

float momentary_max_lufs(std::span<const float> samples) {
    KWeighting filter;
    std::vector<float> squares(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float y = filter.next(samples[i]);
        squares[i] = y * y;
    }
    // Each step adds the newest square and takes off the one leaving the window. Doubles keep the
    // rounding errors of this long running sum small.
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        sum += squares[i];
        if (i >= kWindow) {
            sum -= squares[i - kWindow];
        }
        loudest = std::max(loudest, sum);
    }
    // Divided by the full window even for a shorter sound, which therefore counts as padded with
    // silence.
    return lufs(loudest / kWindow);
}

float integrated_lufs(std::span<const float> samples, bool circular) {
    const std::vector<double> hops = hop_energies(samples, circular);
    if (hops.empty()) {
        return kSilent;
    }
    // Blocks of four hops every hop; a loop's blocks run on over its seam, a shorter sound is
    // one block padded with silence.
    constexpr std::size_t kPerBlock = kWindow / kHop;
    // Ten hops give 7 blocks, or 10 in a loop, where a block may begin at any hop. Two hops are
    // raised to four and give one block; without that the unsigned subtraction would wrap.
    const std::size_t starts =
        circular ? hops.size() : std::max(hops.size(), kPerBlock) - kPerBlock + 1;
    std::vector<double> blocks;
    for (std::size_t at = 0; at < starts; ++at) {
        double sum = 0;
        for (std::size_t h = at; h < at + kPerBlock; ++h) {
            if (circular) {
                sum += hops[h % hops.size()];
            } else if (h < hops.size()) {
                sum += hops[h];
            }
        }
        blocks.push_back(sum / kWindow);
    }
    const auto gated_mean = [&](float gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks) {
            if (lufs(b) > gate) {
                sum += b;
                ++n;
            }
        }
        // If no block passes the gate the mean is 0, which lufs turns into kSilent.
        return n > 0 ? sum / static_cast<double>(n) : 0.0;
    };
    // Two passes: the mean of the blocks above -70 sets a second gate 10 below itself, and the
    // blocks above that one give the result. A first mean of -20 puts the second gate at -30.
    return lufs(gated_mean(lufs(gated_mean(-70)) - 10));
}

}  // namespace engine
