/*
 * Checks the shared wavetable bank against its definition. Tables of one kind lie key after key,
 * each kLength samples long. Saw tables sum sines of every harmonic weighted 1/h, and reversed saw
 * is their exact negation. Triangle tables sum cosines of odd harmonics weighted 1/h². Each table
 * is scaled to a peak of 1 and ends with a guard sample equal to its first. The tests rebuild
 * tables independently and measure single harmonics to confirm which partials each key holds.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
constexpr int kLength = WavetableBank::kTableLength;

const float* keyTable (int kind, int key)
{
    // Table `key` of a kind starts key * kLength floats after the kind's first table.
    return getSharedWavetableBank().getTables (kind) + key * kLength;
}

/** One table summed term by term exactly as the bank is defined, for comparison. */
std::vector<float> sumTableDirectly (int key, bool triangle)
{
    std::vector<float> t ((size_t) kLength, 0.0f);
    const int n = WavetableBank::getHarmonicCount (key);

    for (int term = 0; term < n; ++term)
    {
        // Saw uses h = 1, 2, 3…; triangle uses only odd h, e.g. term 2 gives h = 5 with weight
        // 1/25.
        const int h = triangle ? 2 * term + 1 : term + 1;
        const auto weight = (float) (triangle ? 1.0 / ((double) h * h) : 1.0 / h);

        for (int j = 0; j < 1024; ++j)
        {
            // The phase is formed in float, then widened, so the exact comparisons in
            // FastBuildGivesExactlyTheDefinedSums see the same rounding as the bank.
            const float x = (float) h * WavetableBank::kPhaseStep * (float) j;
            const double wave = triangle ? std::cos ((double) x) : std::sin ((double) x);
            t[(size_t) j] += (float) wave * weight;
        }
    }

    float m = 0.0f;
    for (int j = 0; j < 1024; ++j)
        m = std::max (m, std::abs (t[(size_t) j]));
    for (int j = 0; j < 1024; ++j)
        t[(size_t) j] *= (float) (1.0 / m);
    t[1024] = t[0];
    return t;
}

/** Amplitude of harmonic h in one table cycle. */
double harmonicAmplitude (const float* table, int h)
{
    double re = 0, im = 0;
    for (int j = 0; j < 1024; ++j)
    {
        // One bin of a discrete Fourier transform over the 1024 samples of a cycle.
        const double x = 2.0 * juce::MathConstants<double>::pi * h * j / 1024.0;
        re += table[j] * std::cos (x);
        im += table[j] * std::sin (x);
    }
    // Dividing by 512 (half of 1024) turns the bin's magnitude into the sinusoid's amplitude: a
    // unit sine gives 512, so 1.0.
    return std::sqrt (re * re + im * im) / 512.0;
}
}

TEST (WavetableBank, HarmonicCountsFollowTheTwentyTwoKilohertzLimit)
{
    EXPECT_EQ (WavetableBank::getHarmonicCount (0), 800);
    EXPECT_EQ (WavetableBank::getHarmonicCount (48), 50);
    EXPECT_EQ (WavetableBank::getHarmonicCount (87), 5);
    // Both the sentinel kind and an out-of-range kind answer no tables at all.
    EXPECT_EQ (getSharedWavetableBank().getTables (WavetableBank::noKind), nullptr);
    EXPECT_EQ (getSharedWavetableBank().getTables (9), nullptr);
}

TEST (WavetableBank, EveryTableIsNormalisedAndCarriesItsGuardSample)
{
    for (int kind : { 0, 1, 3 })
    {
        for (int key = 0; key < WavetableBank::kKeyCount; ++key)
        {
            const float* t = keyTable (kind, key);
            float m = 0.0f;
            for (int j = 0; j < 1024; ++j)
                m = std::max (m, std::abs (t[j]));

            EXPECT_NEAR (m, 1.0f, 1.0e-6f) << "kind " << kind << " key " << key;
            EXPECT_EQ (t[1024], t[0]) << "kind " << kind << " key " << key;
        }
    }

    const float* sine = getSharedWavetableBank().getTables (WavetableBank::sineKind);
    // Sample 256 is a quarter cycle of 1024, the sine's peak; sample 128 is an eighth, sin(π/4).
    EXPECT_NEAR (sine[256], 1.0f, 1.0e-6f);
    EXPECT_NEAR (sine[128], 0.70710678f, 1.0e-6f);
    EXPECT_EQ (sine[1024], sine[0]);
}

TEST (WavetableBank, FastBuildGivesExactlyTheDefinedSums)
{
    for (int key : { 0, 7, 30, 48, 70, 87 })
    {
        const auto saw = sumTableDirectly (key, false);
        const auto triangle = sumTableDirectly (key, true);

        for (int j = 0; j < kLength; ++j)
        {
            ASSERT_EQ (keyTable (WavetableBank::sawKind, key)[j], saw[(size_t) j]) << "key " << key << " j " << j;
            ASSERT_EQ (keyTable (WavetableBank::reversedSawKind, key)[j], -saw[(size_t) j]);
            ASSERT_EQ (keyTable (WavetableBank::triangleKind, key)[j], triangle[(size_t) j]) << "key " << key;
        }
    }
}

TEST (WavetableBank, TopTablesHoldOnlyTheirHarmonics)
{
    const float* saw = keyTable (WavetableBank::sawKind, 87);
    for (int h = 1; h <= 5; ++h)
        EXPECT_GT (harmonicAmplitude (saw, h), 0.05) << h;
    // Key 87 holds 5 harmonics, so harmonic 6 must be absent.
    EXPECT_LT (harmonicAmplitude (saw, 6), 1.0e-5);

    const float* triangle = keyTable (WavetableBank::triangleKind, 87);
    // Five triangle terms give the odd harmonics 1 to 9; 11 and every even harmonic stay out.
    for (int h : { 1, 3, 5, 7, 9 })
        EXPECT_GT (harmonicAmplitude (triangle, h), 0.005) << h;
    for (int h : { 2, 4, 11 })
        EXPECT_LT (harmonicAmplitude (triangle, h), 1.0e-5) << h;
}
