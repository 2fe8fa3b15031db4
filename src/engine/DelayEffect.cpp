/*
 * A stereo feedback delay over two circular lines, each one sample longer than bufferLength.
 * setParameter either applies time, spread and mix at once or starts a per-sample ramp held in a
 * Snapshot. For each sample, process steps any running ramps and recomputes the delay lengths when
 * time or spread moved. Then, for each channel, it reads the tap, writes the input plus the
 * fed-back tap, and advances the write position. setSampleRate must run first: until it does,
 * bufferLength is 0 and process leaves the audio untouched.
 */
#include "engine/DelayEffect.h"

#include "engine/SynthParameters.h"

#include <algorithm>

bool DelayEffect::advanceRamp (ParameterSlot::Snapshot& ramp) noexcept
{
    // The step is added before the count check. On the last sample the value is then snapped to
    // the target, so rounding in the steps never leaves it short.
    ramp.value += ramp.rampStep;

    if (--ramp.rampRemaining <= 0)
    {
        ramp.value = ramp.target;
        ramp.ramping = false;
        return false;
    }

    return true;
}

void DelayEffect::startMixRamp (float target) noexcept
{
    // The ramp starts from the present wet level, so a new ramp begun during another continues
    // from where the mix stands.
    mixRamp.value = wet;
    mixRamp.target = target;
    mixRamp.startRamp();
    mixRamping = true;
}

void DelayEffect::advanceMixRamp() noexcept
{
    mixRamping = advanceRamp (mixRamp);
    wet = mixRamp.value;
    // Dry always follows as 1 - wet, so wet 0.3 gives dry 0.7.
    dry = 1.0f - wet;
}

void DelayEffect::updateDelaySamples() noexcept
{
    // At 48000 Hz, a time of 0.25 s and a spread of 0.01 s give 12000 samples on the left and
    // 12480 on the right.
    delaySamples[0] = (float) (time * sampleRate);
    delaySamples[1] = (float) (spread * sampleRate + time * sampleRate);
}

void DelayEffect::setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept
{
    switch (slot.index)
    {
        case SynthParameter::chorusMix:
        case SynthParameter::delayMix:
            if (ramp)
            {
                startMixRamp (slot.target);
            }
            else
            {
                mixRamping = false;
                wet = slot.target;
                dry = 1.0f - slot.target;
            }
            break;

        case SynthParameter::delayTime:
            if (ramp)
            {
                timeRamp.value = time;
                timeRamp.target = slot.target;
                timeRamp.startRamp();
                timeRamping = true;
            }
            else
            {
                timeRamping = false;
                time = slot.target;
                updateDelaySamples();
            }
            break;

        case SynthParameter::delayFeed:
            // Feedback takes the slot's present value rather than its target, and it never ramps.
            feedback = slot.value;
            break;

        case SynthParameter::delaySpread:
            if (ramp)
            {
                spreadRamp.value = spread;
                spreadRamp.target = slot.target;
                spreadRamp.startRamp();
                spreadRamping = true;
            }
            else
            {
                spreadRamping = false;
                spread = slot.target;
                // The right length is rebuilt on top of the left one's sample count, matching what
                // updateDelaySamples computes.
                delaySamples[1] = (float) (spread * sampleRate + delaySamples[0]);
            }
            break;

        default:
            break;
    }
}

void DelayEffect::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    // At 44100 Hz each line holds 176400 samples. A rate of zero gives length 0, which turns
    // process into a pass-through.
    bufferLength = (int) (kLineSeconds * newSampleRate);

    for (auto& line : lines)
        line.assign ((size_t) bufferLength + 1, 0.0f);

    // Both write positions restart at 0 so they stay inside the new, possibly shorter, lines.
    writePosition[0] = writePosition[1] = 0;
    updateDelaySamples();
}

void DelayEffect::clear() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
}

void DelayEffect::process (float* stereo, int n) noexcept
{
    if (bufferLength <= 0)
        return;

    // Lengths beyond the line (the longest setting at a slow tempo) read the
    // oldest sample the line still holds.
    const int longestDelay = bufferLength - 1;

    for (int i = 0; i < n; ++i)
    {
        bool lengthChanged = false;

        if (timeRamping)
        {
            timeRamping = advanceRamp (timeRamp);
            time = timeRamp.value;
            lengthChanged = true;
        }

        if (spreadRamping)
        {
            spreadRamping = advanceRamp (spreadRamp);
            spread = spreadRamp.value;
            lengthChanged = true;
        }

        if (lengthChanged)
            updateDelaySamples();

        if (mixRamping)
            advanceMixRamp();

        for (int c = 0; c < 2; ++c)
        {
            float* line = lines[c].data();
            float& sample = stereo[c * kMaximumBlockSamples + i];
            // Lengths are truncated to whole samples, with no interpolation, and kept within
            // 0..bufferLength - 1 so the read index wraps at most once.
            const int length = std::clamp ((int) delaySamples[c], 0, longestDelay);
            int readPosition = writePosition[c] - length;

            if (readPosition < 0)
                readPosition += bufferLength;

            const float delayed = line[readPosition];
            const float input = sample;
            // The tap is halved, so at wet 1 the output is half the delayed signal and none of the
            // input.
            sample = delayed * wet * 0.5f + dry * input;
            // Each pass through the line scales the echo by feedback again. With feedback 0.5, the
            // third repeat is at 0.25 of the first.
            line[writePosition[c]] = delayed * feedback + input;

            if (++writePosition[c] >= bufferLength)
                writePosition[c] = 0;
        }
    }
}
