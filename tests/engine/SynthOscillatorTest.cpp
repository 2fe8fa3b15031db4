/*
 * Exercises SynthOscillator's pitch arithmetic, wavetable reading, band limiting, glide, bend,
 * unison detune, sync and FM, plus RandomGenerator15 and NoiseSource. OscillatorPair builds
 * oscillators 1 and 2 on the shared wavetable bank, links each to the other as partner, and gives
 * both silent input arrays. Its render steps them one sample at a time into a single float.
 * Spectral checks run getMagnitudeSpectrum and getLoudestInharmonicDb on power-of-two lengths,
 * with frequencyOfPitch supplying the expected fundamental.
 */
#include "VoiceTestSupport.h"

#include "engine/NoiseSource.h"
#include "engine/SynthOscillator.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
struct OscillatorPair
{
    // Both oscillators share one bank and the same unison copy index. silence is declared ahead of
    // one and two, so it is already zeroed when the constructor body hands it out as input.
    explicit OscillatorPair (double sampleRate, int copy = 0)
        : one (sampleRate, copy, SynthOscillator::oscillator1, &getSharedWavetableBank()),
          two (sampleRate, copy, SynthOscillator::oscillator2, &getSharedWavetableBank())
    {
        one.setPartner (&two);
        two.setPartner (&one);
        one.setInputs (silence, silence, silence);
        two.setInputs (silence, silence, silence);
    }

    void set (int index, float value)
    {
        // The same value goes to both oscillators, without ramping.
        one.setParameter (makeSlot (index, value), false);
        two.setParameter (makeSlot (index, value), false);
    }

    /** Oscillator 1 alone, or both in the voice's order, summed. */
    std::vector<float> render (int n, bool withSecond = false)
    {
        std::vector<float> out ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            float x = 0.0f;
            // The second argument cycles 0..63, staying inside the 64-entry silent input arrays;
            // with withSecond, both oscillators write into the same x.
            one.render (&x, i % 64);
            if (withSecond)
                two.render (&x, i % 64);
            out[(size_t) i] = x;
        }
        return out;
    }

    float silence[64] {};
    SynthOscillator one, two;
};

std::vector<float> renderWave (double sampleRate, int wave, float pitch, int n, float pulseWidth = 0.5f)
{
    OscillatorPair pair (sampleRate);
    pair.set (SynthParameter::osc1Wave, (float) wave);
    pair.set (SynthParameter::osc1PW, pulseWidth);
    pair.one.setNoteIndex (pitch);
    return pair.render (n);
}

double frequencyOfPitch (float pitch)
{
    // Pitch 48 is 440 Hz and every 12 steps double it: pitch 72 gives 1760 Hz and pitch 0 gives
    // 27.5 Hz.
    return 440.0 * std::pow (2.0, (pitch - 48.0) / 12.0);
}

/** Worst inharmonic component (dB below the fundamental) over a sweep of pitches. */
double worstAliasOverSweep (double sampleRate, int wave, double limitHz, float fromPitch = 0.0f)
{
    // 2^15 = 32768 samples per pitch. Stepping 2.75 from 0 gives 32 pitches (last 85.25); from
    // 35.75 it gives 19.
    constexpr int order = 15;
    // Far below any real level, so the first measured pitch sets the worst value.
    double worst = -400.0;

    for (float pitch = fromPitch; pitch <= 87.0f; pitch += 2.75f)
    {
        const auto signal = renderWave (sampleRate, wave, pitch, 1 << order);
        const auto spectrum = getMagnitudeSpectrum (signal, order);
        const double db = getLoudestInharmonicDb (spectrum, sampleRate, order, frequencyOfPitch (pitch), limitHz);
        // Setting this environment variable only prints per-pitch figures; the result is the same.
        if (std::getenv ("VORNIX_ALIAS_DEBUG") != nullptr)
            std::cout << "  pitch " << pitch << ": " << db << " dB\n";
        worst = std::max (worst, db);
    }

    return worst;
}
}

TEST (SynthOscillator, PitchSumsSelectTablesAndFrequency)
{
    struct Case
    {
        double sampleRate;
        float note;
        int osc2Semitones;
        float fineSemitones;
        float expectedPitch;
        int expectedKey;
        float expectedFraction;
    };

    // The expected pitch is note + osc2Semi + osc2Fine; for example, 30 + 12 − 0.25 = 41.75 splits
    // into key 41 and fraction 0.75. At 87.5 the key stays 86, so key + 1 = 87 is the highest
    // table read. At −3 the key and fraction are held at 0 while the pitch itself stays −3.
    const Case cases[] = {
        { 44100.0, 72.0f, 0, 0.0f, 72.0f, 72, 0.0f },   // MIDI 93: 1760 Hz
        { 48000.0, 72.0f, 0, 0.0f, 72.0f, 72, 0.0f },
        { 44100.0, 80.0f, 7, 0.5f, 87.5f, 86, 0.5f },   // beyond the top: tables 86 and 87 half and half
        { 48000.0, 30.0f, 12, -0.25f, 41.75f, 41, 0.75f },
        { 44100.0, -3.0f, 0, 0.0f, -3.0f, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        OscillatorPair pair (c.sampleRate);
        pair.set (SynthParameter::osc2Semi, (float) c.osc2Semitones);
        pair.set (SynthParameter::osc2Fine, c.fineSemitones);
        pair.two.setNoteIndex (c.note);

        EXPECT_FLOAT_EQ (pair.two.getPitch(), c.expectedPitch);
        EXPECT_EQ (pair.two.getKeyIndex(), c.expectedKey);
        EXPECT_NEAR (pair.two.getKeyFraction(), c.expectedFraction, 1.0e-5f);

        // The increment follows the unclamped pitch (−3 and 87.5 included): frequency × 1024 table
        // steps per cycle, divided by the sample rate.
        const double expectedIncrement = frequencyOfPitch (c.expectedPitch) * 1024.0 / c.sampleRate;
        EXPECT_NEAR (pair.two.getIncrement(), expectedIncrement, expectedIncrement * 1.0e-5);
    }
}

TEST (SynthOscillator, RenderedSinePlaysTheNotesFrequency)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        const auto signal = renderWave (rate, SynthOscillator::sineWave, 72.0f, 1 << 16);
        // A 65536-sample spectrum whose peak must land within 0.2 Hz of 1760.
        EXPECT_NEAR (getPeakFrequency (signal, rate, 16), 1760.0, 0.2) << rate;
    }
}

TEST (SynthOscillator, PitchesAboveTheLimitFallSilentWithPhaseAtZero)
{
    // MIDI 121 (8869 Hz) is above 200 table steps per sample at 44100 Hz, below it at 48000 Hz.
    const auto at44 = renderWave (44100.0, SynthOscillator::sawWave, 100.0f, 256);
    for (float x : at44)
        ASSERT_EQ (x, 0.0f);

    // A phase set before the note change must be zeroed together with the increment when the pitch
    // goes over the limit.
    OscillatorPair pair (44100.0);
    pair.one.setPhase (300.0f);
    pair.one.setNoteIndex (100.0f);
    EXPECT_EQ (pair.one.getIncrement(), 0.0f);
    EXPECT_EQ (pair.one.getPhase(), 0.0f);

    OscillatorPair pair48 (48000.0);
    pair48.one.setNoteIndex (100.0f);
    // At 48000 Hz the same pitch is about 189 steps per sample, under the limit, so it plays.
    EXPECT_GT (pair48.one.getIncrement(), 0.0f);
}

TEST (SynthOscillator, SawAndPulseDoNotAliasBelowTwentyKilohertz)
{
    // Tables stop below 22000 Hz at their own key; read up to a semitone higher,
    // their top harmonics fold back above 44100 - 23308 = 20792 Hz at 44100 Hz
    // and stay below Nyquist at 48000 Hz. What remains below the limit are the
    // linear interpolation's images, loudest on the bottom keys whose tables are
    // full up to their own Nyquist (harmonic 512).
    for (int wave : { (int) SynthOscillator::sawWave, (int) SynthOscillator::pulseWave })
    {
        const char* name = wave == SynthOscillator::sawWave ? "saw" : "pulse";
        // There are full sweeps from pitch 0 and upper sweeps from 35.75, each judged only below
        // 20 kHz at 44100 Hz and below 24 kHz at 48000 Hz. The upper range must be 18 dB cleaner
        // (−78 against −60).
        const double at44 = worstAliasOverSweep (44100.0, wave, 20000.0);
        const double at48 = worstAliasOverSweep (48000.0, wave, 24000.0);
        const double upper44 = worstAliasOverSweep (44100.0, wave, 20000.0, 35.75f);
        const double upper48 = worstAliasOverSweep (48000.0, wave, 24000.0, 35.75f);
        std::cout << name << ": worst inharmonic component " << at44 << " dB (A0 up), " << upper44
                  << " dB (MIDI 57 up) below 20 kHz at 44100 Hz; " << at48 << " dB, " << upper48
                  << " dB below 24 kHz at 48000 Hz\n";

        EXPECT_LT (at44, -60.0) << name;
        EXPECT_LT (at48, -60.0) << name;
        EXPECT_LT (upper44, -78.0) << name;
        EXPECT_LT (upper48, -78.0) << name;
    }
}

TEST (SynthOscillator, AWaveWithoutBandLimitWouldFailTheAliasMeasure)
{
    // The measure itself: a naive saw at 3 kHz folds loud partials below 20 kHz.
    constexpr int order = 15;
    const double f0 = 3000.0;
    std::vector<float> naive ((size_t) 1 << order);
    for (size_t i = 0; i < naive.size(); ++i)
    {
        // A phase ramp in [0, 1) mapped onto 1 … −1 with no band limit. 44100 / 3000 = 14.7 is not
        // whole, so folded partials land between the harmonics; harmonic 15, for example, folds to
        // 900 Hz.
        const double phase = std::fmod ((double) i * f0 / 44100.0, 1.0);
        naive[i] = (float) (1.0 - 2.0 * phase);
    }
    const auto spectrum = getMagnitudeSpectrum (naive, order);
    // Passing −40 dB shows that the measure does catch aliasing, which gives the limits in the
    // other alias checks their meaning.
    EXPECT_GT (getLoudestInharmonicDb (spectrum, 44100.0, order, f0, 20000.0), -40.0);
}

TEST (SynthOscillator, TriangleAliasingFigure)
{
    // The triangle's odd series runs to twice the limit by design; its partials
    // fall as 1 / h^2, so what folds back is quiet but present.
    const double at44 = worstAliasOverSweep (44100.0, SynthOscillator::triangleWave, 20000.0);
    const double at48 = worstAliasOverSweep (48000.0, SynthOscillator::triangleWave, 24000.0);
    std::cout << "triangle: worst inharmonic component " << at44 << " dB below 20 kHz at 44100 Hz, "
              << at48 << " dB at 48000 Hz\n";

    // Only −30 dB is required here, against −60 for saw and pulse.
    EXPECT_LT (at44, -30.0);
    EXPECT_LT (at48, -30.0);
}

TEST (SynthOscillator, CrossingAKeyTableBoundaryIsSmooth)
{
    for (int key : { 20, 50, 71, 80, 85 })
    {
        // Each chosen key must be a point where the bank's harmonic count changes; otherwise the
        // two tables compared could be alike.
        ASSERT_NE (WavetableBank::getHarmonicCount (key - 1), WavetableBank::getHarmonicCount (key));

        // At key − 0.001 the split gives key − 1 with fraction 0.999, so the blend is already
        // almost entirely table key. Its output must differ from pure table key by far less than
        // the two tables differ from each other.
        const auto below = renderWave (44100.0, SynthOscillator::sawWave, (float) key - 0.001f, 2048);
        const auto at = renderWave (44100.0, SynthOscillator::sawWave, (float) key, 2048);

        // Over the first few samples the phases have not drifted apart yet.
        float jump = 0.0f, tableDifference = 0.0f;
        for (size_t i = 0; i < 24; ++i)
            jump = std::max (jump, std::abs (below[i] - at[i]));

        // Tables sit 1025 floats apart (1024 samples plus the guard sample), so table key − 1 of
        // set 0 starts at (key − 1) × 1025.
        const float* lower = getSharedWavetableBank().getTables (0) + (key - 1) * 1025;
        const float* upper = lower + 1025;
        for (int j = 0; j < 1024; ++j)
            tableDifference = std::max (tableDifference, std::abs (upper[j] - lower[j]));

        EXPECT_LT (jump, 0.02f) << "key " << key;
        EXPECT_GT (tableDifference, 0.02f) << "key " << key; // a hard switch would be audible
    }
}

TEST (SynthOscillator, PulseWidthSetsTheDuty)
{
    for (float width : { 0.5f, 0.25f, 0.12f })
    {
        // 110 Hz: one second holds whole cycles.
        const auto pulse = renderWave (44100.0, SynthOscillator::pulseWave, 24.0f, 44100, width);

        const auto [lowest, highest] = std::minmax_element (pulse.begin(), pulse.end());
        // The midpoint between the extremes separates the high and low parts even if the wave is
        // offset from zero.
        const float middle = 0.5f * (*lowest + *highest);
        int high = 0;
        for (float x : pulse)
            high += x > middle ? 1 : 0;

        // Saw plus shifted reversed saw: low for the width, high for the rest of the cycle.
        EXPECT_NEAR (1.0 - (double) high / (double) pulse.size(), width, 0.01) << width;
    }
}

TEST (SynthOscillator, SquareOnTheTopTableReadsInsideIt)
{
    // Half a table ahead of sample 512 is sample 1024: it must wrap to 0, not read past
    // the guard sample of the bank's last table.
    OscillatorPair pair (48000.0);
    pair.set (SynthParameter::osc1Wave, 2);
    pair.set (SynthParameter::osc1PW, 0.5f);

    for (float pitch : { 87.0f, 86.0f })
    {
        pair.one.setNoteIndex (pitch);
        // Each of the two top pitches renders 20000 samples, and every sample must be finite and
        // within ±2.
        for (float x : pair.render (20000))
        {
            ASSERT_TRUE (std::isfinite (x));
            ASSERT_LE (std::abs (x), 2.0f);
        }
    }
}

TEST (SynthOscillator, SubOscillatorIsAnOctaveDownAndItsPulseASquare)
{
    SynthOscillator sub (44100.0, 0, SynthOscillator::subOscillator, &getSharedWavetableBank());
    sub.setParameter (makeSlot (SynthParameter::subWave, 2), false);
    sub.setParameter (makeSlot (SynthParameter::subVol, 1), false);
    sub.setNoteIndex (48.0f);

    // Pitch 48 becomes 36, 12 steps down; pulse position 512 is half of the 1024-step table.
    EXPECT_FLOAT_EQ (sub.getPitch(), 36.0f);
    EXPECT_FLOAT_EQ (sub.getPulsePosition(), 512.0f);
}

TEST (SynthOscillator, GlideMovesLinearlyAndEndsOnTheTarget)
{
    struct Case
    {
        double sampleRate;
        float portaMs;
        int expectedSamples;
    };

    // porta is in milliseconds: 100 ms is 4410 samples at 44100 Hz and 4800 at 48000 Hz, and 0.01
    // ms is expected to finish within one sample.
    for (const auto& c : { Case { 44100.0, 100.0f, 4410 }, Case { 48000.0, 100.0f, 4800 }, Case { 48000.0, 0.01f, 1 } })
    {
        OscillatorPair pair (c.sampleRate);
        pair.set (SynthParameter::osc1Wave, 1);
        pair.set (SynthParameter::porta, c.portaMs);
        pair.one.setNoteIndex (40.0f);
        pair.one.glideTo (52, 40);

        // Halfway along a linear path the pitch sits at (40 + 52) / 2 = 46. When one sample is
        // expected, the half is 0 samples, so the midpoint check is skipped.
        pair.render (c.expectedSamples / 2);

        if (c.expectedSamples > 2)
        {
            EXPECT_NEAR (pair.one.getPitch(), 46.0f, 0.01f);
        }

        // The remainder completes the glide exactly at its expected length. After that the glide
        // flag must be off, and pitch and stored note index must both equal 52.
        pair.render (c.expectedSamples - c.expectedSamples / 2);
        EXPECT_FALSE (pair.one.isGliding());
        EXPECT_FLOAT_EQ (pair.one.getPitch(), 52.0f);
        EXPECT_FLOAT_EQ (pair.one.getNoteIndex(), 52.0f);
    }
}

TEST (SynthOscillator, BendAndUnisonDetuneAddToThePitch)
{
    // A detune of 0.09 spreads the copies in pairs: copies 0 and 1 at ±half the amount, copies 2
    // and 3 at ±the full amount.
    const float expectedDetune[4] = { 0.045f, -0.045f, 0.09f, -0.09f };

    for (int copy = 0; copy < 4; ++copy)
    {
        OscillatorPair pair (48000.0, copy);
        pair.set (SynthParameter::unisonDetune, 0.09f);
        pair.one.setUnisonOn (true);
        pair.one.setNoteIndex (39.0f);
        EXPECT_NEAR (pair.one.getPitch(), 39.0f + expectedDetune[copy], 1.0e-5f);

        // The 2-semitone bend is expected to finish within the first 500 samples; after 1000 the
        // pitch is note + 2 + the copy's detune.
        pair.one.startBendGlide (2.0f);
        pair.render (500);
        EXPECT_NEAR (pair.one.getBend(), 1.0f, 1.0e-3f);
        pair.render (500);
        EXPECT_NEAR (pair.one.getPitch(), 41.0f + expectedDetune[copy], 1.0e-4f);
    }
}

TEST (SynthOscillator, SyncAndFmStayFiniteWhenTheMasterFallsSilent)
{
    // Oscillator 1 above the pitch limit (increment 0) while FM keeps moving its phase.
    OscillatorPair pair (44100.0);
    pair.set (SynthParameter::osc1Wave, 1);
    pair.set (SynthParameter::osc2Wave, 1);
    pair.set (SynthParameter::oscMix, 0.5f);
    // fm is at its catalogue maximum of 1700, with sync on, while oscillator 1's pitch of 100 is
    // over the 44100 Hz limit.
    pair.set (SynthParameter::fm, 1700.0f);
    pair.set (SynthParameter::sync, 1.0f);
    pair.one.setNoteIndex (100.0f);
    pair.two.setNoteIndex (30.0f);

    const auto out = pair.render (20000, true);
    float loudest = 0.0f;
    for (float x : out)
    {
        ASSERT_TRUE (std::isfinite (x));
        loudest = std::max (loudest, std::abs (x));
    }
    // The lower bound shows that a silent master does not mute oscillator 2; the upper bound shows
    // that nothing blows up.
    EXPECT_GT (loudest, 0.1f); // oscillator 2 still plays
    EXPECT_LT (loudest, 4.0f);
}

TEST (SynthOscillator, HardSyncRestartsOscillatorTwoOnEachMasterCycle)
{
    OscillatorPair pair (44100.0);
    pair.set (SynthParameter::osc1Wave, 5);
    pair.set (SynthParameter::osc2Wave, 1);
    pair.set (SynthParameter::oscMix, 1.0f);
    pair.set (SynthParameter::sync, 1.0f);
    pair.one.setNoteIndex (24.0f);   // 110 Hz master
    // 31.3 is about 168 Hz, about 1.53 × 110, so without resets from the master its partials would
    // count as inharmonic.
    pair.two.setNoteIndex (31.3f);   // unrelated slave pitch

    const auto out = pair.render (1 << 15, true);
    // Synced, the output repeats at the master's period: its spectrum has nothing but 110 Hz harmonics.
    const auto spectrum = getMagnitudeSpectrum (out, 15);
    EXPECT_LT (getLoudestInharmonicDb (spectrum, 44100.0, 15, 110.0, 10000.0), -40.0);
}

TEST (RandomGenerator15, FillsSamplesAsItsStepsOneByOne)
{
    // Two generators from the same seed: one fills blocks while the other steps, and the two must
    // stay in lockstep.
    RandomGenerator15 filled (12345u), stepped (12345u);

    // The counts include 1 and 0; the final next() comparison shows that a zero count leaves the
    // state where stepping would.
    for (int count : { 64, 7, 1, 0, 13 })
    {
        float samples[64];
        filled.fillSamples (samples, count);

        for (int i = 0; i < count; ++i)
            ASSERT_EQ (samples[i], stepped.nextSample()) << count << " " << i;
    }

    EXPECT_EQ (filled.next(), stepped.next());
}

TEST (RandomGenerator15, ScalesEveryValueAsTheSinglePrecisionQuotient)
{
    // Every integer up to kMaximum is checked: 0 maps to −1, 16383 to 0 and 32766 to 1, and the
    // min holds anything above 32766 at 1.
    for (int value = 0; value <= RandomGenerator15::kMaximum; ++value)
        ASSERT_EQ (RandomGenerator15::toSample (value), std::min (1.0f, (float) (value - 16383) / 16383.0f)) << value;
}

TEST (NoiseSource, StaysWithinItsLevel)
{
    for (bool stereo : { false, true })
    {
        NoiseSource noise;
        // Mono uses one generator and must leave floats 64..127 at zero; stereo uses two and fills
        // both halves.
        noise.setStereo (stereo);
        noise.setGenerators (stereo ? 2 : 1);
        noise.setPanGains (0.3f, 0.95f);
        noise.setLevel (0.5f);

        float largest = 0.0f;
        for (int block = 0; block < 2000; ++block)
        {
            float buffer[128] {};
            noise.render (buffer, 64);
            for (int i = 0; i < (stereo ? 128 : 64); ++i)
                largest = std::max (largest, std::abs (buffer[i]));
            if (! stereo)
            {
                for (int i = 64; i < 128; ++i)
                    ASSERT_EQ (buffer[i], 0.0f);
            }
        }

        // The stereo bound is level × (0.3 + 0.95) = 0.625; the mono bound, level × 0.70710678 ≈
        // 0.354, does not involve the pan gains. The 80% lower check shows the level is actually
        // approached.
        const float bound = stereo ? 0.5f * (0.3f + 0.95f) : 0.5f * 0.70710678f;
        EXPECT_LE (largest, bound + 1.0e-6f);
        EXPECT_GT (largest, 0.8f * bound);
    }
}
