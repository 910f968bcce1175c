#include "engine/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/synth.h"

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kSilent = -200;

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

// BS.1770's two filters, designed for our sample rate from their analogue prototypes.
std::vector<double> k_weighted(std::span<const float> samples, bool circular) {
    const double rate = kSampleRate;
    double k = std::tan(kPi * 1681.974450955533 / rate);
    constexpr double kShelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / kShelfQ + k * k;
    Biquad shelf{(vh + vb * k / kShelfQ + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / kShelfQ + k * k) / a0, 2 * (k * k - 1) / a0,
                 (1 - k / kShelfQ + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    constexpr double kCutQ = 0.5003270373238773;
    a0 = 1 + k / kCutQ + k * k;
    Biquad cut{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / kCutQ + k * k) / a0};
    std::vector<double> out(samples.size());
    // Round a loop twice, so that the filters have settled into the cycle when it is measured.
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            out[i] = cut.next(shelf.next(samples[i]));
        }
    }
    return out;
}

float lufs(double mean_square) {
    return mean_square > 0 ? static_cast<float>(-0.691 + 10 * std::log10(mean_square)) : kSilent;
}

constexpr std::size_t kWindow = kSampleRate * 4 / 10;

}  // namespace

float momentary_max_lufs(std::span<const float> samples) {
    const std::vector<double> k = k_weighted(samples, false);
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        sum += k[i] * k[i];
        if (i >= kWindow) {
            sum -= k[i - kWindow] * k[i - kWindow];
        }
        loudest = std::max(loudest, sum);
    }
    return lufs(loudest / kWindow);
}

float integrated_lufs(std::span<const float> samples, bool circular) {
    const std::vector<double> k = k_weighted(samples, circular);
    if (k.empty()) {
        return kSilent;
    }
    // Blocks every 100 ms; a loop's blocks run on over its seam, a shorter sound is one block
    // padded with silence.
    const std::size_t hop = kWindow / 4;
    std::vector<double> running(k.size() + kWindow + 1, 0.0);
    for (std::size_t i = 0; i + 1 < running.size(); ++i) {
        const double x = i < k.size() || circular ? k[i % k.size()] : 0.0;
        running[i + 1] = running[i] + x * x;
    }
    const std::size_t starts = circular ? k.size() : std::max(k.size(), kWindow) - kWindow + 1;
    std::vector<double> blocks;
    for (std::size_t at = 0; at < starts; at += hop) {
        blocks.push_back((running[at + kWindow] - running[at]) / kWindow);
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
        return n > 0 ? sum / static_cast<double>(n) : 0.0;
    };
    return lufs(gated_mean(lufs(gated_mean(-70)) - 10));
}

}  // namespace engine
