/*
 * Exercises SynthFilter through its public setters and getters. makeFilter builds a filter by
 * setting sample rate, type, resonance and cutoff in that order; measureGain drives a filter with
 * a sine and compares RMS levels; measureMinus3Db searches on that gain for the corner frequency.
 * The tests check the cutoff-to-coefficient curve and its clamps, key tracking, resonance damping,
 * the envelope cap, measured frequency shapes, and behaviour on long silence and NaN input. The
 * last test checks that processInSeries over several voices gives bit-identical output and state
 * to running each voice's two filters alone.
 */
#include "VoiceTestSupport.h"

#include "engine/SynthFilter.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
// Every parameter is applied with the ramp flag false, and the tests read coefficients straight
// afterwards, expecting the target values at once.
SynthFilter makeFilter (double rate, int type, float cutoff, float resonance = 0.0f)
{
    SynthFilter filter;
    filter.setSampleRate (rate);
    filter.setParameter (makeSlot (SynthParameter::filterType, (float) type), false);
    filter.setParameter (makeSlot (SynthParameter::res, resonance), false);
    filter.setParameter (makeSlot (SynthParameter::cutoff, cutoff), false);
    return filter;
}

/** Steady-state gain of the filter for a sine at `frequency`. */
double measureGain (double rate, int type, float cutoff, double frequency)
{
    auto filter = makeFilter (rate, type, cutoff);
    // A quarter second each to settle the transient and to measure: 11025 samples apiece at 44100
    // Hz. Because the loop steps by 64, measuring starts at block start 11072, the first multiple
    // of 64 at or past 11025.
    const int settle = (int) rate / 4, measure = (int) rate / 4;
    double inputPower = 0, outputPower = 0;
    // Only the first 64 of the 128 floats are ever written and processed.
    float block[128] {};

    for (int start = 0; start < settle + measure; start += 64)
    {
        for (int i = 0; i < 64; ++i)
            block[i] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (start + i) / rate);

        // process works in place, so the clean input is copied out before it is overwritten.
        float input[64];
        std::copy (block, block + 64, input);
        filter.process (block, 64);

        if (start >= settle)
            for (int i = 0; i < 64; ++i)
            {
                inputPower += (double) input[i] * input[i];
                outputPower += (double) block[i] * block[i];
            }
    }

    // Ratio of RMS levels; both sums cover the same samples, so the sample count cancels.
    return std::sqrt (outputPower / inputPower);
}

double measureMinus3Db (double rate, float cutoff)
{
    // The 20 Hz gain serves as the passband reference, so the search finds where the gain falls to
    // reference / √2 (−3 dB) rather than assuming unity passband gain.
    const double reference = measureGain (rate, SynthFilter::lowPass, cutoff, 20.0);
    double low = 20.0, high = rate * 0.45;

    for (int step = 0; step < 30; ++step)
    {
        // The search bisects on a log scale: the geometric mean splits the interval evenly in
        // octaves. Thirty halvings of the span from 20 Hz to 0.45 × rate leave the bounds far
        // closer than any tolerance used here. Each probe builds a fresh filter inside
        // measureGain.
        const double middle = std::sqrt (low * high);
        // Gain still above the −3 dB level means the corner lies higher, so the lower bound moves
        // up. This relies on the gain falling steadily across the search range.
        if (measureGain (rate, SynthFilter::lowPass, cutoff, middle) > reference / std::sqrt (2.0))
            low = middle;
        else
            high = middle;
    }
    return std::sqrt (low * high);
}
}

TEST (SynthFilter, CutoffCurveAndClamps)
{
    struct Case
    {
        double rate;
        int type;
        float cutoff;
        float expected;
    };

    // Rows at 48000 Hz expect the 44100 Hz curve value times 44100 / 48000. For example, cutoff
    // 0.5 gives 0.5^4.75 ≈ 0.03716 at 44100 Hz and ≈ 0.03414 at 48000 Hz, while the 0.96 rows
    // expect the same value at both rates.
    const double scale48 = 44100.0 / 48000.0;
    // The worked exponents are 4.75 for cutoffs 0.5 and 0.8, 2·0.25·2.75 + 2 = 3.375 for 0.25, and
    // 4.75 − 0.625·4.74 ≈ 1.79 for 0.9. High-pass expects 0.3464 at both 0.96 and 0.8, and the
    // −0.3 row expects exactly the 0.0 value.
    const Case cases[] = {
        { 44100, SynthFilter::lowPass, 0.96f, 0.8407226f },
        { 44100, SynthFilter::highPass, 0.96f, 0.3464f },
        { 44100, SynthFilter::bandPass, 0.96f, 0.4f },
        { 48000, SynthFilter::lowPass, 0.96f, 0.8407226f },
        { 44100, SynthFilter::lowPass, 0.0f, 0.00176871f },
        { 44100, SynthFilter::lowPass, 0.5f, (float) std::pow (0.5, 4.75) },
        { 48000, SynthFilter::lowPass, 0.5f, (float) (std::pow (0.5, 4.75) * scale48) },
        { 44100, SynthFilter::lowPass, 0.8f, (float) std::pow (0.8, 4.75) },
        { 44100, SynthFilter::highPass, 0.8f, 0.3464f },
        { 44100, SynthFilter::lowPass, 0.25f, (float) std::pow (0.25, 2.0 * 0.25 * 2.75 + 2.0) },
        { 48000, SynthFilter::lowPass, 0.9f, (float) (std::pow (0.9, 4.75 - 0.1 / 0.16 * 4.74) * scale48) },
        { 44100, SynthFilter::lowPass, 1.5f, 0.8407226f },  // above the range: clamped to 0.96
        { 44100, SynthFilter::lowPass, -0.3f, 0.00176871f },
    };

    for (const auto& c : cases)
    {
        const auto filter = makeFilter (c.rate, c.type, c.cutoff);
        // The tolerance is relative: 1e-4 of each expected coefficient.
        EXPECT_NEAR (filter.getCoefficient(), c.expected, c.expected * 1.0e-4f) << c.rate << " type " << c.type << " cutoff " << c.cutoff;
    }
}

TEST (SynthFilter, KeyTrackingScalesTheCoefficient)
{
    auto filter = makeFilter (44100.0, SynthFilter::lowPass, 0.5f);
    // With key tracking at its top value, the full key factor is expected to multiply the
    // coefficient.
    filter.setParameter (makeSlot (SynthParameter::key, 1.0f), false);
    // (63 − 39) / 12 = 2 octaves, a factor of 2² = 4 applied to the untracked 0.5^4.75.
    filter.setKeyFactor ((float) std::pow (2.0, (63 - 39) / 12.0)); // two octaves above MIDI 60
    EXPECT_NEAR (filter.getCoefficient(), 4.0 * std::pow (0.5, 4.75), 1.0e-5);
}

TEST (SynthFilter, ResonanceMapsToDampingAndInputGain)
{
    struct Case
    {
        float resonance, wheel, damping, inputGain;
    };

    // Both damping and input gain fall as resonance rises (resonance 0 → 1 and 1.0488, 0.5 → 0.340
    // and 0.664, 0.951 → 0.0297 and 0.360). A wheel offset of 0.5 on top of the 0.951 maximum
    // still lowers them further, to 0.0279 and 0.3576.
    for (const auto& c : { Case { 0.0f, 0.0f, 1.0f, 1.0488f }, Case { 0.951f, 0.0f, 0.029695f, 0.36013f },
                           Case { 0.951f, 0.5f, 0.0279f, 0.3576f }, Case { 0.5f, 0.0f, 0.34024f, 0.66351f } })
    {
        auto filter = makeFilter (44100.0, SynthFilter::lowPass, 0.5f, c.resonance);
        filter.setWheelResonanceOffset (c.wheel, false);
        EXPECT_NEAR (filter.getDamping(), c.damping, 2.0e-4f) << c.resonance << " + " << c.wheel;
        EXPECT_NEAR (filter.getInputGain(), c.inputGain, 2.0e-4f);
    }
}

TEST (SynthFilter, EnvelopeAmountIsCappedAtTheTopOfTheRange)
{
    auto filter = makeFilter (44100.0, SynthFilter::lowPass, 0.5f);
    filter.setParameter (makeSlot (SynthParameter::fEnvAmt, 1.0f), false);
    // A requested amount of 1 is capped so that cutoff plus envelope amount cannot pass the top of
    // the range.
    EXPECT_NEAR (filter.getEffectiveEnvAmount(), 0.46f, 1.0e-6f);

    float envelope[64];
    std::fill (std::begin (envelope), std::end (envelope), 1.0f);
    float zeros[64] {};
    // The envelope array comes first; the other two inputs are zeros, so only the envelope moves
    // the cutoff.
    filter.setInputs (envelope, zeros, zeros);
    float block[128] {};
    // The envelope input is consumed during process, so the coefficient is checked after one
    // block.
    filter.process (block, 64);
    EXPECT_NEAR (filter.getCoefficient(), 0.8407226f, 1.0e-6f); // 0.5 + 0.46 = 0.96: fully open
}

TEST (SynthFilter, MeasuredCornerFollowsTheCutoffCurveAtBothRates)
{
    // A state-variable low-pass run twice per sample with damping 1 has its
    // -3 dB point at 1.272 fc, fc = (2 fs / pi) asin (g / 2).
    for (float cutoff : { 0.3f, 0.5f, 0.65f, 0.8f })
    {
        const auto g44 = makeFilter (44100.0, SynthFilter::lowPass, cutoff).getCoefficient();
        // Only the 44100 Hz coefficient feeds the prediction; the 48000 Hz corner is judged
        // against the 44100 Hz measurement instead.
        const double predicted = 1.272 * (2.0 * 44100.0 / juce::MathConstants<double>::pi) * std::asin (g44 / 2.0);
        const double at44 = measureMinus3Db (44100.0, cutoff);
        const double at48 = measureMinus3Db (48000.0, cutoff);
        // The figures are printed for inspection; only the two EXPECTs decide the outcome.
        std::cout << "cutoff " << cutoff << ": predicted " << predicted << " Hz, measured " << at44
                  << " Hz at 44100, " << at48 << " Hz at 48000\n";

        EXPECT_NEAR (at44, predicted, predicted * 0.08) << cutoff;
        EXPECT_NEAR (at48, at44, at44 * 0.03) << cutoff; // the rate factor keeps the corner in hertz
    }
}

TEST (SynthFilter, HighAndBandPassShapes)
{
    // At cutoff 0.6 the high-pass must pass 50 Hz at under 5% of its amplitude and 15 kHz at over
    // 70%.
    const double lowHigh = measureGain (44100.0, SynthFilter::highPass, 0.6f, 50.0);
    const double highHigh = measureGain (44100.0, SynthFilter::highPass, 0.6f, 15000.0);
    EXPECT_LT (lowHigh, 0.05);
    EXPECT_GT (highHigh, 0.7);

    const double bandLow = measureGain (44100.0, SynthFilter::bandPass, 0.6f, 30.0);
    const double bandHigh = measureGain (44100.0, SynthFilter::bandPass, 0.6f, 20000.0);
    // The peak is searched on a grid stepping ×1.25 from 200 Hz, 18 points below 10 kHz. It must
    // be over 4× the 30 Hz gain and over 2× the 20 kHz gain.
    double bandPeak = 0.0;
    for (double f = 200.0; f < 10000.0; f *= 1.25)
        bandPeak = std::max (bandPeak, measureGain (44100.0, SynthFilter::bandPass, 0.6f, f));
    EXPECT_GT (bandPeak, 4.0 * bandLow);
    EXPECT_GT (bandPeak, 2.0 * bandHigh);
}

TEST (SynthFilter, SilenceLeavesNoDenormalsAndNanInputRecovers)
{
    // At maximum resonance the damping is low, so the tail after the step of ones decays slowly
    // and lingers near zero through the silent blocks.
    auto filter = makeFilter (48000.0, SynthFilter::lowPass, 0.2f, 0.951f);
    float block[128];
    std::fill (std::begin (block), std::end (block), 1.0f);
    filter.process (block, 64);

    // 20000 blocks of 64 are 1,280,000 samples, about 26.7 s at 48000 Hz.
    for (int b = 0; b < 20000; ++b)
    {
        std::fill (std::begin (block), std::end (block), 0.0f);
        filter.process (block, 64);
    }
    for (float x : block)
        EXPECT_NE (std::fpclassify (x), FP_SUBNORMAL);

    // A single NaN at sample 3 enters the state. Only the output of the second block of 0.25 is
    // checked, so the filter may take up to one block to recover.
    block[3] = std::numeric_limits<float>::quiet_NaN();
    filter.process (block, 64);
    std::fill (std::begin (block), std::end (block), 0.25f);
    filter.process (block, 64);
    filter.process (block, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE (std::isfinite (block[i]));
}

TEST (SynthFilter, VoicesFilteredTogetherSoundAsEachFilteredAlone)
{
    // Mono and stereo voices, modulated and steady, one whose first stage ramps its cutoff
    // apart from the second, one whose stages track the key apart (the same controls, other
    // coefficients), and one high-pass pair that cannot share the lanes: processed together,
    // every sample and every state must equal the voices processed one by one.
    struct Setup
    {
        int channels;
        int type;
        float cutoff;
        float resonance;
        bool lfo;
        bool rampFirstStage;
        float secondStageKeyFactor; // 0: no key tracking
    };

    const Setup setups[] = { { 1, SynthFilter::lowPass, 0.4f, 0.5f, true, false, 0.0f },
                             { 2, SynthFilter::lowPass, 0.6f, 0.2f, false, false, 0.0f },
                             { 1, SynthFilter::lowPassAlt, 0.3f, 0.9f, false, true, 0.0f },
                             { 1, SynthFilter::highPass, 0.5f, 0.3f, true, false, 0.0f },
                             { 2, SynthFilter::lowPass, 0.7f, 0.6f, true, true, 0.0f },
                             { 1, SynthFilter::lowPass, 0.5f, 0.0f, true, false, 0.8f } };
    // Six setups of two stages each make 12 filters; voice v owns filters 2v (first stage) and 2v
    // + 1 (second stage).
    constexpr int kVoices = 6;
    float lfo[64];

    for (int i = 0; i < 64; ++i)
        lfo[i] = 0.2f * (float) std::sin (0.05 * i);

    std::vector<SynthFilter> together, alone;

    for (const auto& s : setups)
    {
        for (int stage = 0; stage < 2; ++stage)
        {
            // Only the first stage of each setup gets the resonance; the second stage always has
            // none.
            auto filter = makeFilter (48000.0, s.type, s.cutoff, stage == 0 ? s.resonance : 0.0f);
            filter.setChannels (s.channels);
            // No envelope array is given, the same lfo array feeds both other inputs, and the
            // setup's lfo flag is passed as the second argument to setLfoConnected.
            filter.setInputs (nullptr, lfo, lfo);
            filter.setLfoConnected (true, s.lfo);

            if (s.secondStageKeyFactor > 0.0f && stage == 1)
            {
                filter.setKeyTracking (true);
                filter.setKeyFactor (s.secondStageKeyFactor);
            }

            if (s.rampFirstStage && stage == 0)
            {
                // The slot is built for cutoff + 0.2, then its value is set back to the setup's
                // cutoff before startRamp. It is applied with ramping on, so this first stage's
                // cutoff moves during the blocks while the second stage's stays fixed.
                auto slot = makeSlot (SynthParameter::cutoff, s.cutoff + 0.2f, true);
                slot.value = s.cutoff;
                slot.startRamp();
                filter.setParameter (slot, true);
            }

            // push_back copies the fully configured filter into both vectors, so each pair starts
            // from identical state and any later difference comes from the processing path alone.
            together.push_back (filter);
            alone.push_back (filter);
        }
    }

    // Each buffer holds two 64-sample channels, with channel c starting at c · 64; mono voices use
    // only the first half.
    float buffersTogether[kVoices][128], buffersAlone[kVoices][128];

    for (int block = 0; block < 40; ++block)
    {
        // Most blocks are 64 samples. When block % 7 == 3 the length is 1 + block % 64, giving 4,
        // 11, 18, 25, 32 and 39, so partial blocks are mixed in.
        const int n = block % 7 == 3 ? 1 + block % 64 : 64;
        SynthFilter::Series series[kVoices];

        for (int v = 0; v < kVoices; ++v)
        {
            for (int i = 0; i < 128; ++i)
                buffersTogether[v][i] = buffersAlone[v][i] = 0.3f * (float) std::sin (0.01 * (block * 64 + i) * (v + 1) + v);

            // Each Series entry names a voice's first stage, its second stage and its buffer. The
            // alone path runs stage 0 then stage 1 in place on the same buffer, and
            // processInSeries has to match that result.
            series[v] = { &together[(size_t) (2 * v)], &together[(size_t) (2 * v + 1)], buffersTogether[v] };
            alone[(size_t) (2 * v)].process (buffersAlone[v], n);
            alone[(size_t) (2 * v + 1)].process (buffersAlone[v], n);
        }

        SynthFilter::processInSeries (series, kVoices, n);

        for (int v = 0; v < kVoices; ++v)
            for (int c = 0; c < setups[v].channels; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (buffersTogether[v][c * 64 + i], buffersAlone[v][c * 64 + i]) << block << " " << v << " " << c << " " << i;
    }

    // The final coefficients of all 12 filters, ramping stages included, are also compared exactly
    // after 40 blocks.
    for (size_t f = 0; f < together.size(); ++f)
        EXPECT_EQ (together[f].getCoefficient(), alone[f].getCoefficient()) << f;
}
