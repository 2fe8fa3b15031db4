#include "support/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** `seconds` of a sine at `frequency` and `dbfs` (its peak), or silence for -inf. */
std::vector<float> sine (double frequency, double dbfs, double seconds, double sampleRate)
{
    std::vector<float> samples ((size_t) (seconds * sampleRate), 0.0f);
    const double amplitude = std::pow (10.0, dbfs / 20.0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) (amplitude * std::sin (2.0 * 3.141592653589793 * frequency * (double) i / sampleRate));
    return samples;
}

std::vector<float> joined (std::vector<float> first, const std::vector<float>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}
} // namespace

// The recommendation's reference: a 997 Hz sine at 0 dBFS in one channel reads -3.01 LUFS.
TEST (Loudness, ReadsTheReferenceSineAndGatesAsTheRecommendationSays)
{
    struct Case
    {
        const char* what;
        double sampleRate;
        std::vector<float> left, right;
        double lufs;
    };

    const auto tone = sine (997.0, -20.0, 10.0, 48000.0);
    const auto silence = std::vector<float> (tone.size(), 0.0f);
    const auto loudThenQuiet = joined (tone, sine (997.0, -40.0, 10.0, 48000.0));
    const auto toneAt44k = sine (997.0, -20.0, 10.0, 44100.0);

    const Case cases[] = {
        { "left channel only", 48000.0, tone, silence, -23.01 },
        { "both channels", 48000.0, tone, tone, -20.0 },
        { "at 44.1 kHz", 44100.0, toneAt44k, std::vector<float> (toneAt44k.size(), 0.0f), -23.01 },
        // The quiet half lies 20 LU under the loud one: the relative gate leaves it out, all but
        // the blocks across the step (ffmpeg's ebur128 reads these two -20.1 LUFS as well).
        { "loud then quiet", 48000.0, loudThenQuiet, loudThenQuiet, -20.1 },
        // A third of the time sounding: silence is gated out, not averaged in.
        { "tone within silence", 48000.0, joined (joined (silence, tone), silence), joined (joined (silence, tone), silence), -20.1 },
        { "silence", 48000.0, silence, silence, Loudness::kSilenceLufs },
    };

    for (const auto& c : cases)
    {
        const auto lufs = Loudness::integratedLufs ({ c.left.data(), c.right.data() }, (int) c.left.size(), c.sampleRate);
        EXPECT_NEAR (lufs, c.lufs, 0.06) << c.what;
    }

    EXPECT_NEAR (Loudness::samplePeakDbfs ({ tone.data(), silence.data() }, (int) tone.size()), -20.0, 0.01);
    EXPECT_EQ (Loudness::samplePeakDbfs ({ silence.data() }, (int) silence.size()), Loudness::kSilenceLufs);
}
