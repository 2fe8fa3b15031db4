/*
 * A stereo chorus built on DelayEffect's lines, wet/dry mix and mix ramp. Two triangle LFOs, set
 * half a cycle apart, sweep each channel's read point around a base delay. process renders each
 * LFO's block first, then reads a linearly interpolated tap per sample and blends it with the dry
 * input. setSampleRate must run before process, because it sizes the lines and derives the delay
 * in samples; until then process returns at once.
 */
#include "engine/ChorusEffect.h"

#include "engine/SynthParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int kTriangleTable = 2;
}

ChorusEffect::ChorusEffect (const float* lfoTables)
    : lfos { SynthLfo (0, lfoTables), SynthLfo (1, lfoTables) }
{
    // process never reads feedback and writes only the dry input into the lines, so this value
    // affects nothing but getFeedback.
    feedback = 0.0f;

    // The left channel's sweep runs half a cycle ahead of the right one.
    lfos[0].setPhaseOffsets (true, false);

    for (auto& lfo : lfos)
    {
        // Both settings are applied settled, with no ramp, so the sweep starts at its full rate at
        // once.
        lfo.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::lfoWave, (float) kTriangleTable), false);
        lfo.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::lfoRate, kInitialRateHz), false);
        lfo.setEffectiveAmount (kLfoDepth);
        lfo.resetPhase();
    }
}

void ChorusEffect::setLfoParameter (const ParameterSlot::Snapshot& slot) noexcept
{
    auto setting = slot;

    // The chorus rate is handed on under the LFO's own rate index, so each LFO treats it as its
    // rate setting.
    if (setting.index == SynthParameter::chorusRate)
        setting.index = SynthParameter::lfoRate;

    for (auto& lfo : lfos)
    {
        lfo.setParameter (setting, false);

        // Every setting except lfoAmt is followed by a reset to kLfoDepth, so only an explicit
        // amount changes the sweep width.
        if (setting.index != SynthParameter::lfoAmt)
            lfo.setEffectiveAmount (kLfoDepth);
    }
}

void ChorusEffect::setSampleRate (double newSampleRate)
{
    DelayEffect::setSampleRate (newSampleRate);
    // setSampleRate above resets both write positions to 0, so no wrap is pending.
    wrappedToStart = false;
    // At 44100 Hz the base delay is floor(225 + 1) = 226 samples, and the swing is 225 samples.
    baseDelaySamples = (int) std::floor (baseDelay * newSampleRate + 1.0);
    modulationDepth = baseDelaySamples - 1;

    for (auto& lfo : lfos)
        lfo.setSampleRate (newSampleRate);
}

void ChorusEffect::process (float* stereo, int n) noexcept
{
    if (bufferLength <= 0)
        return;

    for (int c = 0; c < 2; ++c)
        lfos[c].renderBlock (lfoBuffers[c], n);

    for (int i = 0; i < n; ++i)
    {
        if (mixRamping)
            advanceMixRamp();

        for (int c = 0; c < 2; ++c)
        {
            float* line = lines[c].data();
            float& sample = stereo[c * kMaximumBlockSamples + i];
            const float input = sample;

            // With depth 225 and base 226, an LFO value of 0 reads 226 samples behind the write
            // point.
            const float delay = (float) modulationDepth * lfoBuffers[c][i] + (float) baseDelaySamples;
            float position = (float) writePosition[c] - delay;

            if (position < 0.0f)
                position += (float) bufferLength;

            readPosition[c] = position;
            // The clamp keeps j inside the line. j + 1 can then reach index bufferLength, the
            // guard slot that setSampleRate allocates beyond the circular part.
            const int j = std::clamp ((int) position, 0, bufferLength - 1);
            const float fraction = position - (float) j;
            sample = wet * (line[j] + (line[j + 1] - line[j]) * fraction) + dry * input;

            line[writePosition[c]] = input;

            // The guard sample mirrors the first one for each channel, so reads
            // across the wrap interpolate towards the newest start of the line.
            if (writePosition[c] == 0 || wrappedToStart)
                line[bufferLength] = input;
        }

        // The flag is cleared only after both channels have used it. The loop below sets it again
        // when either write position wraps.
        wrappedToStart = false;

        for (int c = 0; c < 2; ++c)
        {
            if (++writePosition[c] >= bufferLength)
            {
                writePosition[c] = 0;
                wrappedToStart = true;
            }
        }
    }
}
