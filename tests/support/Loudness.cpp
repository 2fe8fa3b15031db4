/*
 * Measures integrated loudness. Each channel is passed through a two-stage K-weighting filter, and
 * the squared output is summed per 100 ms step across channels. Four consecutive steps form each
 * overlapping 400 ms block, and the blocks passing an absolute gate and then a relative gate are
 * averaged. Each channel gets its own fresh filter state, so no state carries from one channel to
 * the next. Sample peak is measured separately on the raw samples, without filtering.
 */
#include "support/Loudness.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kBlockSeconds = 0.4;
// With 0.4 s blocks of four steps, each step lasts 0.1 s, and consecutive blocks share three of
// their four steps.
constexpr int kBlockSteps = 4; // a block starts every 100 ms
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;
// Added to 10·log10 of the mean square; with it, the test expects a -20 dBFS 997 Hz sine in one
// channel to read -23.01 LUFS.
constexpr double kLoudnessOffset = -0.691;

/** One second-order section, direct form I. */
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    // Direct form I: keeps the last two inputs and outputs, with the coefficients already divided
    // by a0.
    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** The two stages of the K-weighting filter (a high shelf of about +4 dB, then a high pass near
    38 Hz), designed for any sample rate from the analogue prototypes the recommendation's
    48 kHz coefficients come from. */
std::vector<Biquad> makeKWeighting (double sampleRate)
{
    const double shelfFrequency = 1681.974450955533, shelfGainDb = 3.999843853973347, shelfQ = 0.7071752369554196;
    // Bilinear transform with pre-warping, k = tan(π·f/fs), which keeps the corner frequency in
    // place at any sample rate. For the shelf at 48 kHz, k ≈ tan(0.1101) ≈ 0.1105.
    double k = std::tan (kPi * shelfFrequency / sampleRate);
    const double vh = std::pow (10.0, shelfGainDb / 20.0);
    // vh = 10^(4/20) ≈ 1.585 is the high-frequency gain, and vb ≈ vh^0.5 ≈ 1.259 weights the band
    // term between unity and vh.
    const double vb = std::pow (vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    Biquad shelf { (vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / shelfQ + k * k) / a0,
                   2.0 * (k * k - 1.0) / a0, (1.0 - k / shelfQ + k * k) / a0 };

    const double passFrequency = 38.13547087602444, passQ = 0.5003270373238773;
    k = std::tan (kPi * passFrequency / sampleRate);
    a0 = 1.0 + k / passQ + k * k;
    Biquad highPass { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / passQ + k * k) / a0 };

    return { shelf, highPass };
}

double toLufs (double meanSquare)
{
    // A zero mean square maps to kSilenceLufs instead of taking log10 of zero.
    return meanSquare > 0.0 ? kLoudnessOffset + 10.0 * std::log10 (meanSquare) : Loudness::kSilenceLufs;
}
} // namespace

double Loudness::integratedLufs (const std::vector<const float*>& channels, int length, double sampleRate)
{
    // Step length in samples, rounded: 4800 at 48 kHz and 4410 at 44.1 kHz. No channels, or fewer
    // samples than one full block of four steps, gives silence.
    const int step = (int) std::lround (sampleRate * kBlockSeconds / kBlockSteps);
    if (channels.empty() || step <= 0 || length < step * kBlockSteps)
        return kSilenceLufs;

    // Per 100 ms step, the K-weighted energy summed over the channels.
    const int steps = length / step;
    std::vector<double> stepEnergy ((size_t) steps, 0.0);

    for (const auto* channel : channels)
    {
        // Filters are rebuilt for each channel so that each starts from zero state.
        auto filters = makeKWeighting (sampleRate);
        for (int s = 0; s < steps; ++s)
        {
            double energy = 0.0;
            for (int i = s * step; i < (s + 1) * step; ++i)
            {
                double weighted = channel[i];
                for (auto& filter : filters)
                    weighted = filter.process (weighted);
                energy += weighted * weighted;
            }
            stepEnergy[(size_t) s] += energy;
        }
    }

    std::vector<double> blocks; // mean squares of the 400 ms blocks
    // A block starts at every step, so N steps give N - 3 blocks; for example, 100 steps give 97
    // blocks.
    for (int s = 0; s + kBlockSteps <= steps; ++s)
    {
        double energy = 0.0;
        for (int j = 0; j < kBlockSteps; ++j)
            energy += stepEnergy[(size_t) (s + j)];
        // Dividing by one block's sample count, not times the number of channels, sums channels
        // with weight 1. Two identical channels therefore read about 3 dB above one, as the test's
        // -20 versus -23.01 shows.
        blocks.push_back (energy / (step * kBlockSteps));
    }

    // Counts the blocks strictly above the gate and stores their mean square in mean (0 when there
    // are none).
    const auto meanAbove = [&blocks] (double gateLufs, double& mean)
    {
        double sum = 0.0;
        int count = 0;
        for (auto block : blocks)
        {
            if (toLufs (block) > gateLufs)
            {
                sum += block;
                ++count;
            }
        }
        mean = count > 0 ? sum / count : 0.0;
        return count;
    };

    double mean = 0.0;
    if (meanAbove (kAbsoluteGateLufs, mean) == 0)
        return kSilenceLufs;

    // The relative gate lies 10 LU under the loudness of the absolutely gated mean, and max keeps
    // it at or above -70. Example: a mean of -20 LUFS puts the gate at -30, so -40 LUFS blocks
    // drop out.
    const double relativeGate = toLufs (mean) + kRelativeGateLu;
    // The count can be ignored here: the loudest block is at or above the mean, so at least it
    // passes.
    meanAbove (std::max (kAbsoluteGateLufs, relativeGate), mean);
    return toLufs (mean);
}

double Loudness::samplePeakDbfs (const std::vector<const float*>& channels, int length)
{
    float peak = 0.0f;
    for (const auto* channel : channels)
        for (int i = 0; i < length; ++i)
            peak = std::max (peak, std::abs (channel[i]));

    // 20·log10 turns amplitude into dBFS, so a peak of 0.1 gives -20; an all-zero input or an
    // empty channel list gives kSilenceLufs.
    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : kSilenceLufs;
}
