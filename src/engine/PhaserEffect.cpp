#include "engine/PhaserEffect.h"

#include "engine/SynthParameters.h"

namespace
{
    constexpr int kSineTable = 1;
}

float PhaserEffect::AllpassChain::process (float input) noexcept
{
    float u = input;

    for (float& state : states)
    {
        const float y = state - coefficient * u;
        state = coefficient * y + u;
        u = y;
    }

    return u;
}

void PhaserEffect::AllpassChain::clear() noexcept
{
    for (float& state : states)
        state = 0.0f;
}

PhaserEffect::PhaserEffect (const float* lfoTables)
    : lfos { SynthLfo (0, lfoTables), SynthLfo (1, lfoTables) }
{
    // The left channel's sweep runs a quarter cycle ahead of the right one.
    lfos[0].setPhaseOffsets (false, true);

    for (auto& lfo : lfos)
    {
        lfo.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::lfoWave, (float) kSineTable), false);
        lfo.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::lfoRate, kLfoRateHz), false);
        lfo.setEffectiveAmount (1.0f);
        lfo.resetPhase();
    }

    setSampleRate (sampleRate);
}

void PhaserEffect::setParameter (const ParameterSlot::Snapshot& slot) noexcept
{
    if (slot.index == SynthParameter::phaserFeed)
        setFeedback (slot.value);
    else if (slot.index == SynthParameter::phaserMix)
        setMix (slot.value);
}

void PhaserEffect::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    minCoefficient = kLowestNotchHz / (newSampleRate / 2.0);
    maxCoefficient = kHighestNotchHz / (newSampleRate / 2.0);

    for (auto& lfo : lfos)
        lfo.setSampleRate (newSampleRate);
}

void PhaserEffect::clear() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        allpassChains[c].clear();
        lastOutput[c] = 0.0f;
    }
}

void PhaserEffect::process (float* stereo, int n) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        lfos[c].renderBlock (lfoBuffer, n);
        float* channel = stereo + c * kMaximumBlockSamples;
        auto& chain = allpassChains[c];

        for (int i = 0; i < n; ++i)
        {
            const float x = channel[i];
            const auto sweep = (float) (((double) lfoBuffer[i] + 1.0) * 0.5 * (maxCoefficient - minCoefficient) + minCoefficient);
            chain.setCoefficient (sweep);
            const float y = chain.process (lastOutput[c] * feedback + x);
            lastOutput[c] = y;
            channel[i] = wet * y + dry * x;
        }
    }
}
