/*
 * Exercises SynthLfo through a small rig that owns the lookup tables the LFO reads. Each rig fills
 * its table buffer with buildTables, hands the pointer to a new SynthLfo and sets the sample rate.
 * Parameters then go through setParameter, ramp off by default, and output comes from renderBlock
 * in chunks of at most 64. The cases cover the rate-to-increment conversion and its 20 Hz ceiling,
 * the cubic amount curve, wave shapes, sample-and-hold steps, phase reset and clamping of wave
 * selectors.
 */
#include "VoiceTestSupport.h"

#include "engine/SynthLfo.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>

namespace
{
struct LfoRig
{
    // tables is declared before lfo, so it is built before the SynthLfo that keeps its pointer and
    // destroyed after it.
    explicit LfoRig (double rate) : tables ((size_t) (SynthLfo::kTableCount * SynthLfo::kTableLength))
    {
        SynthLfo::buildTables (tables.data());
        lfo = std::make_unique<SynthLfo> (0, tables.data());
        lfo->setSampleRate (rate);
    }

    void set (int index, float value, bool ramp = false) { lfo->setParameter (makeSlot (index, value), ramp); }

    std::vector<float> render (int n)
    {
        std::vector<float> out ((size_t) n);
        // The last chunk takes the remainder; for example, n = 1000 gives 15 chunks of 64 and one
        // of 40.
        for (int start = 0; start < n; start += 64)
            lfo->renderBlock (out.data() + start, std::min (64, n - start));
        return out;
    }

    std::vector<float> tables;
    std::unique_ptr<SynthLfo> lfo;
};
}

TEST (SynthLfo, RatesAndTheModulatedCeiling)
{
    LfoRig rig (44100.0);
    rig.set (SynthParameter::lfoRate, 2.0f);
    // The increment is table steps per sample, Hz × 1024 / rate: 2 Hz at 44100 Hz is 2048 / 44100
    // ≈ 0.04644.
    EXPECT_NEAR (rig.lfo->getIncrement(), 0.04644, 1.0e-5);

    // A full rate modulation asks for 22 Hz and is held at 20 Hz.
    rig.lfo->setRateModulation (1.0f, false);
    EXPECT_NEAR (rig.lfo->getIncrement(), 20.0 * 1024.0 / 44100.0, 1.0e-5);
    // Clearing the modulation must bring back the unmodulated increment.
    rig.lfo->clearRateModulation();
    EXPECT_NEAR (rig.lfo->getIncrement(), 0.04644, 1.0e-5);

    LfoRig at48 (48000.0);
    at48.set (SynthParameter::lfoRate, 16.0f);
    EXPECT_NEAR (at48.lfo->getIncrement(), 16.0 * 1024.0 / 48000.0, 1.0e-5);
}

TEST (SynthLfo, AmountIsCubic)
{
    LfoRig rig (44100.0);
    for (auto [amount, expected] : { std::pair { 0.5f, 0.125f }, std::pair { 1.0f, 1.0f }, std::pair { 0.0f, 0.0f } })
    {
        rig.set (SynthParameter::lfoAmt, amount);
        EXPECT_FLOAT_EQ (rig.lfo->getEffectiveAmount(), expected);
    }

    // The modulation adds to the base amount before cubing, so 0.5 + 0.7 = 1.2 would give 1.728
    // without the cap.
    rig.set (SynthParameter::lfoAmt, 0.5f);
    rig.lfo->setAmountModulation (0.7f, false);
    EXPECT_FLOAT_EQ (rig.lfo->getEffectiveAmount(), 1.0f); // (0.5 + 0.7)^3 capped at 1
    rig.lfo->clearAmountModulation();
    EXPECT_FLOAT_EQ (rig.lfo->getEffectiveAmount(), 0.125f);
}

TEST (SynthLfo, WavesFollowTheirTables)
{
    struct Case
    {
        int wave;
        float at0, at256, at512, at768;
    };

    // One table step per sample: sample i is the table's value i.
    for (const auto& c : { Case { 1, 0.0f, 1.0f, 0.0f, -1.0f }, Case { 2, 1.0f, 0.0f, -1.0f, 0.0f },
                           Case { 3, 0.0f, 0.5f, 0.0f, -0.5f }, Case { 4, -1.0f, -0.5f, 0.0f, 0.5f },
                           Case { 5, 0.0f, 1.0f, 0.0f, -1.0f } })
    {
        LfoRig rig (44100.0);
        rig.set (SynthParameter::lfoWave, (float) c.wave);
        rig.set (SynthParameter::lfoAmt, 1.0f);
        // 44100 / 1024 Hz makes the increment exactly 1, so a cycle is 1024 samples and 256, 512
        // and 768 are its quarter points.
        rig.set (SynthParameter::lfoRate, 44100.0f / 1024.0f);

        const auto out = rig.render (1024);
        EXPECT_NEAR (out[0], c.at0, 1.0e-3f) << c.wave;
        EXPECT_NEAR (out[256], c.at256, 1.0e-3f) << c.wave;
        EXPECT_NEAR (out[512], c.at512, 1.0e-3f) << c.wave;
        EXPECT_NEAR (out[768], c.at768, 1.0e-3f) << c.wave;
    }
}

TEST (SynthLfo, SampleAndHoldStepsOncePerCycleAndGlidesIn75Samples)
{
    LfoRig rig (44100.0);
    rig.set (SynthParameter::lfoWave, 6.0f);
    rig.set (SynthParameter::lfoAmt, 0.8f); // output scale 0.512
    rig.set (SynthParameter::lfoRate, 44100.0f / 1024.0f / 4.0f); // a cycle every 4096 samples

    const auto out = rig.render (4096 * 40);
    std::set<float> levels;
    for (size_t cycle = 1; cycle < 40; ++cycle)
    {
        const size_t start = cycle * 4096; // the draw happens on the last sample of the previous cycle
        // Every sample from start + 74 to the cycle's end must equal sample start + 74. Counting
        // the draw on the previous cycle's last sample, the 75-sample glide has settled by then.
        for (size_t i = start + 74; i < start + 4096; ++i)
            ASSERT_EQ (out[i], out[start + 74]) << "cycle " << cycle;
        levels.insert (out[start + 74]);
    }

    // No output, glide samples included, may exceed the 0.512 scale.
    for (float x : out)
        ASSERT_LE (std::abs (x), 0.512f + 1.0e-6f);
    // More than 30 distinct levels over 39 cycles show that each cycle draws a new value.
    EXPECT_GT (levels.size(), 30u);
}

TEST (SynthLfo, PhaseResetsToItsOffsets)
{
    LfoRig rig (44100.0);
    rig.set (SynthParameter::lfoRate, 3.0f);
    // Rendering 1000 samples first moves the phase away from its start, so the reset has something
    // to undo.
    rig.render (1000);
    rig.lfo->setPhaseOffsets (true, true);
    rig.lfo->resetPhase();
    // With both offsets on, the reset lands on 768 of the 1024-step cycle.
    EXPECT_EQ (rig.lfo->getPhase(), 768.0f);

    rig.lfo->advancePhase (64);
    EXPECT_NEAR (rig.lfo->getPhase(), 768.0f + 64.0f * rig.lfo->getIncrement(), 1.0e-3f);
}

TEST (SynthLfo, OutOfRangeWaveSelectorsStayInTheTables)
{
    LfoRig rig (44100.0);
    // Negative, too-large, huge and NaN selectors must each map into 0..6, and rendering
    // afterwards must stay inside the tables.
    for (float wave : { -3.0f, 9.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN() })
    {
        rig.set (SynthParameter::lfoWave, wave);
        EXPECT_GE (rig.lfo->getWave(), 0);
        EXPECT_LE (rig.lfo->getWave(), 6);
        rig.render (64);
    }
}
