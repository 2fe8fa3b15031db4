/*
 * Tests SynthEnvelope for its three kinds: amplifier, filter and modulation. Each envelope is
 * built from parameter slots and rendered in 64-sample chunks. The tests check segment lengths in
 * samples and the shapes of the attack, decay and release curves. They also check that a quick
 * release fades in 700 samples, and that time and sustain changes made mid-note are carried into
 * the running stage.
 */
#include "VoiceTestSupport.h"

#include "engine/SynthEnvelope.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
struct EnvelopeTimes
{
    float attackMs = 0, decayMs = 0, sustain = 1, releaseMs = 0;
};

SynthEnvelope makeEnvelope (double sampleRate, int kind, EnvelopeTimes times)
{
    SynthEnvelope envelope (sampleRate, kind);
    // An envelope's parameters sit in consecutive slots from its base: attack, decay, sustain,
    // release.
    const int base = kind == SynthEnvelope::amplifierKind ? SynthParameter::aAmpEnv
                   : kind == SynthEnvelope::filterKind    ? SynthParameter::aFilEnv
                                                          : SynthParameter::aModEnv;
    envelope.setParameter (makeSlot (base, times.attackMs), false);
    envelope.setParameter (makeSlot (base + 1, times.decayMs), false);

    // The modulation envelope is set only from attack and decay, since it has no sustain or
    // release of its own.
    if (kind != SynthEnvelope::modulationKind)
    {
        envelope.setParameter (makeSlot (base + 2, times.sustain), false);
        envelope.setParameter (makeSlot (base + 3, times.releaseMs), false);
    }
    return envelope;
}

std::vector<float> renderEnvelope (SynthEnvelope& envelope, int n, bool* finished = nullptr)
{
    std::vector<float> out ((size_t) n);
    bool running = true;
    for (int start = 0; start < n; start += 64)
        running = envelope.render (out.data() + start, std::min (64, n - start)) && running;
    if (finished != nullptr)
        *finished = ! running;
    return out;
}

// Milliseconds become samples rounded down. For example, 1890 ms at 44100 Hz is 83349.
double samplesFor (double ms, double rate) { return std::trunc (ms / 1000.0 * rate); }
}

TEST (SynthEnvelope, SegmentLengthsInSamples)
{
    struct Case
    {
        double rate;
        float ms;
        double expected;
    };

    for (const auto& c : { Case { 44100, 10, 441 }, Case { 48000, 10, 480 }, Case { 44100, 10000, 441000 },
                           Case { 48000, 10000, 480000 }, Case { 44100, 1890, 83349 }, Case { 48000, 0.01f, 0 } })
    {
        auto envelope = makeEnvelope (c.rate, SynthEnvelope::amplifierKind, { c.ms, c.ms, 1, c.ms });
        EXPECT_EQ (envelope.getAttackSamples(), c.expected) << c.rate << " " << c.ms;
        EXPECT_EQ (envelope.getDecaySamples(), c.expected);
        // Release never drops below 100 samples: 0.01 ms at 48000 Hz truncates to 0 but gives 100.
        EXPECT_EQ (envelope.getReleaseSamples(), std::max (100.0, c.expected));
    }
}

TEST (SynthEnvelope, AttackAndDecayFollowTheirCurves)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        const int attack = (int) samplesFor (10, rate);
        const int decay = (int) samplesFor (100, rate);
        auto envelope = makeEnvelope (rate, SynthEnvelope::filterKind, { 10, 100, 0.5f, 100 });
        envelope.noteOn();

        bool finished = false;
        const auto out = renderEnvelope (envelope, attack + decay + 200, &finished);

        // Attack: c_a (1.5^(t/n) - 1) with c_a = 2, reaching 1 after n samples.
        EXPECT_NEAR (out[(size_t) attack / 2 - 1], 2.0 * (std::pow (1.5, (attack / 2) / (double) attack) - 1.0), 1.0e-4);
        EXPECT_NEAR (out[(size_t) attack - 1], 1.0f, 1.0e-4f);
        // After n samples the attack ends and holds exactly 1.
        EXPECT_EQ (out[(size_t) attack], 1.0f);

        // Decay: (1.01 (0.01/1.01)^(t/n) - 0.01) x (1 - sustain) + sustain.
        const double halfway = 1.01 * std::pow (0.01 / 1.01, 0.5) - 0.01;
        EXPECT_NEAR (out[(size_t) (attack + decay / 2)], halfway * 0.5 + 0.5, 1.0e-3);
        // The decay ends exactly on the 0.5 sustain.
        EXPECT_NEAR (out[(size_t) (attack + decay)], 0.5f, 1.0e-5f);
        EXPECT_EQ (out.back(), 0.5f);
        EXPECT_TRUE (finished) << "the filter envelope is done once it holds its sustain";
    }
}

TEST (SynthEnvelope, ZeroAttackJumpsToOneAtOnce)
{
    auto envelope = makeEnvelope (48000.0, SynthEnvelope::amplifierKind, { 0, 1000, 0.3f, 100 });
    envelope.noteOn();
    const auto out = renderEnvelope (envelope, 2);
    // With a zero attack the first sample is already 1, and the decay starts on the next sample.
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_LT (out[1], 1.0f);
}

TEST (SynthEnvelope, ReleaseCurveDependsOnItsLength)
{
    struct Case
    {
        double rate;
        float releaseMs;
        double expectedCurve;
        int expectedSamples;
    };

    // 10 ms is at most 700 samples at either rate (nearly linear); 100 ms is not (steep).
    for (const auto& c : { Case { 44100, 10, 1.0, 441 }, Case { 48000, 10, 1.0, 480 },
                           Case { 44100, 100, 0.01, 4410 }, Case { 48000, 100, 0.01, 4800 },
                           Case { 44100, 0, 1.0, 100 } })
    {
        auto envelope = makeEnvelope (c.rate, SynthEnvelope::amplifierKind, { 0, 0, 0.8f, c.releaseMs });
        envelope.noteOn();
        renderEnvelope (envelope, 10);
        envelope.noteOff();
        EXPECT_EQ (envelope.getReleaseCurve(), c.expectedCurve);

        bool finished = false;
        const auto out = renderEnvelope (envelope, c.expectedSamples + 10, &finished);
        const double cr = c.expectedCurve;
        // Halfway value of the release from 0.8. With curve 1 it is (2√0.5 − 1) × 0.8 ≈ 0.331.
        const double halfway = ((cr + 1.0) * std::pow (cr / (cr + 1.0), 0.5) - cr) * 0.8;

        EXPECT_NEAR (out[(size_t) c.expectedSamples / 2], halfway, 2.0e-3) << c.rate << " " << c.releaseMs;
        EXPECT_GT (out[(size_t) c.expectedSamples - 1], 0.0f);
        EXPECT_EQ (out[(size_t) c.expectedSamples], 0.0f);
        EXPECT_FALSE (finished) << "the amplifier envelope never reports finished";
    }
}

TEST (SynthEnvelope, QuickReleaseFadesInSevenHundredSamples)
{
    auto envelope = makeEnvelope (44100.0, SynthEnvelope::amplifierKind, { 0, 0, 0.6f, 5000 });
    envelope.noteOn();
    renderEnvelope (envelope, 50);
    envelope.quickRelease();

    const auto out = renderEnvelope (envelope, 710);
    EXPECT_NEAR (out[0], 0.6f, 1.0e-3f);
    // Halfway through the 700-sample fade from 0.6, the level is (2√0.5 − 1) × 0.6 ≈ 0.249.
    EXPECT_NEAR (out[350], (2.0 * std::pow (0.5, 350 / 700.0) - 1.0) * 0.6, 1.0e-3);
    EXPECT_GT (out[699], 0.0f);
    EXPECT_EQ (out[700], 0.0f);

    // The next note restores the release length of the patch.
    envelope.noteOn();
    // The quick release sets the fade to 700 samples, and noteOn() restores the patch's 5000 ms,
    // which is 220500 samples.
    EXPECT_EQ (envelope.getReleaseSamples(), samplesFor (5000, 44100));
}

TEST (SynthEnvelope, ReleaseChangeDuringAQuickReleaseWaitsForTheNextNote)
{
    auto envelope = makeEnvelope (48000.0, SynthEnvelope::amplifierKind, { 0, 0, 1, 15 });
    envelope.noteOn();
    renderEnvelope (envelope, 64);
    envelope.quickRelease();
    renderEnvelope (envelope, 100);
    // A new release time during the fade is held back, so the fade still ends 700 samples after it
    // began.
    envelope.setParameter (makeSlot (SynthParameter::rAmpEnv, 8000), false); // a new patch arrives

    const auto out = renderEnvelope (envelope, 640);
    EXPECT_EQ (out[600], 0.0f) << "the fade still ends 700 samples after it began";

    envelope.noteOn();
    // noteOn() applies the held-back release time, 8000 ms at 48000 Hz, which is 384000 samples.
    EXPECT_EQ (envelope.getReleaseSamples(), samplesFor (8000, 48000));
}

TEST (SynthEnvelope, ModulationEnvelopeReleasesWithItsDecayTime)
{
    auto envelope = makeEnvelope (44100.0, SynthEnvelope::modulationKind, { 0, 1000, 0, 0 });
    envelope.noteOn();
    renderEnvelope (envelope, 100);
    envelope.noteOff();

    bool finished = false;
    const auto out = renderEnvelope (envelope, 44200, &finished);
    EXPECT_GT (out[44000], 0.0f);
    // The modulation envelope releases over its 1000 ms decay time, 44100 samples, and then
    // reports finished.
    EXPECT_EQ (out[44100], 0.0f);
    EXPECT_TRUE (finished);
}

TEST (SynthEnvelope, ModulatedTimesAreClampedToTenSeconds)
{
    auto envelope = makeEnvelope (44100.0, SynthEnvelope::amplifierKind, { 100, 100, 1, 100 });
    envelope.setTimeModulated (SynthEnvelope::kModulateAttack, true);

    envelope.modulateTime (0.5f, SynthEnvelope::kModulateAttack);
    // Modulation 0.5 moves the attack halfway from its 4410 samples to the 10-second maximum of
    // 441000: 4410 + 0.5 × 436590 = 222705.
    EXPECT_EQ (envelope.getAttackSamples(), 4410 + 0.5 * (441000 - 4410));
    envelope.modulateTime (1.0f, SynthEnvelope::kModulateAttack);
    EXPECT_EQ (envelope.getAttackSamples(), 441000);
    envelope.modulateTime (-1.0f, SynthEnvelope::kModulateAttack);
    // Modulation −1 takes the attack down to 0.
    EXPECT_EQ (envelope.getAttackSamples(), 0);

    envelope.setTimeModulated (SynthEnvelope::kModulateAttack, false);
    // Turning time modulation off restores the unmodulated 100 ms.
    EXPECT_EQ (envelope.getAttackSamples(), 4410);
}

TEST (SynthEnvelope, DecayChangesCarryTheFractionAndSurviveAZeroLength)
{
    auto envelope = makeEnvelope (44100.0, SynthEnvelope::amplifierKind, { 0, 100, 0.5f, 100 });
    envelope.noteOn();
    renderEnvelope (envelope, 1 + 2205); // half of the decay
    envelope.setParameter (makeSlot (SynthParameter::dAmpEnv, 200), false);
    // 2206 of 4410 samples left: the same fraction of the new 8820, plus one.
    EXPECT_EQ (envelope.getRemaining(), (int) (2206.0 / 4410.0 * 8820.0 + 1.0));

    // A decay of length 0 being changed while it runs has no fraction: no division by zero.
    auto zero = makeEnvelope (44100.0, SynthEnvelope::amplifierKind, { 0, 0, 0.5f, 100 });
    zero.noteOn();
    renderEnvelope (zero, 1);
    ASSERT_EQ (zero.getStage(), SynthEnvelope::decayStage);
    zero.setParameter (makeSlot (SynthParameter::dAmpEnv, 100), false);
    const auto out = renderEnvelope (zero, 64);
    for (float x : out)
        ASSERT_TRUE (std::isfinite (x));
    // The zero-length decay then finishes at the 0.5 sustain with finite samples.
    EXPECT_EQ (out.back(), 0.5f);
}

TEST (SynthEnvelope, SustainRampsOverAThousandSamples)
{
    auto envelope = makeEnvelope (48000.0, SynthEnvelope::amplifierKind, { 0, 0, 1, 100 });
    envelope.noteOn();
    renderEnvelope (envelope, 10);
    // The sustain slot is passed with its ramp flag set, so the level moves from 1 to 0.5 over
    // 1000 samples.
    envelope.setParameter (makeSlot (SynthParameter::sAmpEnv, 0.5f, true), true);

    const auto out = renderEnvelope (envelope, 1100);
    // After 500 of the 1000 ramp steps the level is halfway, at 0.75.
    EXPECT_NEAR (out[499], 0.75f, 1.0e-3f);
    EXPECT_EQ (out[1000], 0.5f);
}
