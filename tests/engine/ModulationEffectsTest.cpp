/*
 * Tests the chorus and the phaser with impulse and steady inputs. Each effect reads LFO tables
 * built once per test. Buffers are planar stereo, processed in place: kBlock left samples followed
 * by kBlock right samples. impulseResponse feeds a unit impulse to both channels in the first
 * block and silence after it, then collects each channel. getCentre reduces a response to the
 * magnitude-weighted mean of its sample positions, which the chorus checks compare with its delay.
 */
#include "engine/ChorusEffect.h"
#include "engine/PhaserEffect.h"
#include "engine/SynthLfo.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The block length, which is also the size of each channel's half of the planar buffer.
    constexpr int kBlock = 64;

    std::vector<float> makeLfoTables()
    {
        // One float for each entry of every table: kTableCount tables of kTableLength entries.
        std::vector<float> tables ((size_t) (SynthLfo::kTableCount * SynthLfo::kTableLength));
        SynthLfo::buildTables (tables.data());
        return tables;
    }


    /** Runs an impulse through a stereo effect; returns the left and right responses. */
    template <typename Effect>
    std::pair<std::vector<float>, std::vector<float>> impulseResponse (Effect& effect, int length)
    {
        std::vector<float> left, right;
        float stereo[2 * kBlock];

        for (int start = 0; start < length; start += kBlock)
        {
            // Each block is zeroed, so only the first one carries the impulse.
            std::fill (stereo, stereo + 2 * kBlock, 0.0f);
            if (start == 0)
                stereo[0] = stereo[kBlock] = 1.0f;

            effect.process (stereo, kBlock);
            left.insert (left.end(), stereo, stereo + kBlock);
            right.insert (right.end(), stereo + kBlock, stereo + 2 * kBlock);
        }

        return { left, right };
    }

    /** Position of the centre of mass of a response's magnitude after the first sample. */
    double getCentre (const std::vector<float>& response)
    {
        double weighted = 0.0, total = 0.0;
        // Starting at 1 leaves out any dry impulse at sample 0, which would pull the centre
        // towards zero.
        for (size_t i = 1; i < response.size(); ++i)
        {
            weighted += (double) i * std::abs (response[i]);
            total += std::abs (response[i]);
        }
        // A silent response gives 0 rather than dividing by zero.
        return total > 0.0 ? weighted / total : 0.0;
    }
}

TEST (ChorusEffect, BaseDelayAndFrozenSweep)
{
    const auto tables = makeLfoTables();
    ChorusEffect chorus (tables.data());

    chorus.setSampleRate (48000.0);
    // The depth is one sample less than the base delay, so base minus depth is still one sample at
    // the bottom of the sweep.
    EXPECT_EQ (chorus.getBaseDelaySamples(), 245);
    EXPECT_EQ (chorus.getModulationDepth(), 244);

    chorus.setSampleRate (44100.0);
    EXPECT_EQ (chorus.getBaseDelaySamples(), 225);
    EXPECT_EQ (chorus.getModulationDepth(), 224);

    // Rate 0 freezes the triangles: right at +0.14 of its swing, left (half a cycle on) at -0.14.
    chorus.setLfoParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::chorusRate, 0.0f));
    chorus.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::chorusMix, 1.0f), false);
    const auto [left, right] = impulseResponse (chorus, 512);

    EXPECT_EQ (left[0], 0.0f) << "full mix: no dry signal";
    // At 44100 Hz this is 225 + 31.36, about 256.4, for the right channel; the left is about
    // 193.6.
    EXPECT_NEAR (getCentre (right), 225.0 + 224.0 * 0.14, 1.0);
    EXPECT_NEAR (getCentre (left), 225.0 - 224.0 * 0.14, 1.0);
}

TEST (ChorusEffect, MixRampsAndGuardSampleKeepsTheWrapSmooth)
{
    const auto tables = makeLfoTables();
    ChorusEffect chorus (tables.data());
    // At 1000 Hz the 4-second line holds 4000 samples, so 200 blocks of 64 (12800 samples) pass
    // its wrap three times.
    chorus.setSampleRate (1000.0);
    chorus.setLfoParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::chorusRate, 3.0f));
    chorus.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::chorusMix, 0.5f), true);

    // A constant input through the wrap of the 4-second line stays constant once the line is full.
    float stereo[2 * kBlock];
    float worst = 0.0f;
    for (int block = 0; block < 200; ++block)
    {
        std::fill (stereo, stereo + 2 * kBlock, 1.0f);
        chorus.process (stereo, kBlock);
        // The first 128 samples are left out while the line fills.
        if (block > 1)
            for (float sample : stereo)
                worst = std::max (worst, std::abs (sample - 1.0f));
    }

    EXPECT_EQ (chorus.getWet(), 0.5f);
    EXPECT_LT (worst, 1.0e-5f);
}

TEST (PhaserEffect, MixAndCleanStart)
{
    const auto tables = makeLfoTables();
    PhaserEffect phaser (tables.data());
    phaser.setSampleRate (48000.0);
    // The feedback is 0.7 before any parameter is set.
    EXPECT_EQ (phaser.getFeedback(), 0.7f);

    phaser.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::phaserMix, 0.5f));
    phaser.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::phaserFeed, 0.9f));
    EXPECT_EQ (phaser.getWet(), 0.5f);
    EXPECT_EQ (phaser.getDry(), 0.5f);
    EXPECT_EQ (phaser.getFeedback(), 0.9f);

    const auto [left, right] = impulseResponse (phaser, 4096);
    // Stereo spread shows up as different left and right responses to the same impulse.
    EXPECT_NE (left, right) << "the channels sweep a quarter cycle apart";
    EXPECT_GT (std::abs (left[100]), 0.0f) << "the allpass chain rings";

    // The phaser is cleared straight after ringing, so any state it kept would show in the silent
    // block.
    phaser.clear();
    float silence[2 * kBlock] = {};
    phaser.process (silence, kBlock);
    for (float sample : silence)
        ASSERT_EQ (sample, 0.0f) << "a cleared phaser keeps no memory";
}

TEST (PhaserEffect, AllpassChainPassesEveryFrequencyAtFullLevel)
{
    // A single allpass chain, tested on its own.
    PhaserEffect::AllpassChain chain;
    chain.setCoefficient (0.05f);

    // A sine keeps its level through the chain (only its phase moves).
    double inputEnergy = 0.0, outputEnergy = 0.0;
    // One second of a 1 kHz sine at 48 kHz.
    for (int i = 0; i < 48000; ++i)
    {
        const float x = std::sin (2.0f * 3.14159265f * 1000.0f * (float) i / 48000.0f);
        const float y = chain.process (x);
        // The first 4800 samples (0.1 s) are left out while the chain settles.
        if (i > 4800)
        {
            inputEnergy += (double) x * x;
            outputEnergy += (double) y * y;
        }
    }

    // An energy ratio of 1 means the level is unchanged at this frequency.
    EXPECT_NEAR (outputEnergy / inputEnergy, 1.0, 1.0e-3);
}
