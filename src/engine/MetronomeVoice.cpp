/*
 * Renders the metronome click by reading the MetronomeSound sample at a fractional position that
 * advances by pitchRatio each output sample, interpolating linearly between neighbouring frames.
 * startNote sets the ratio, the velocity gains and a linear attack ramp. stopNote either starts
 * the linear release or ends the note at once. The atomic click gain is read once per block, and
 * mono sources or mono outputs are duplicated or averaged.
 */
#include "engine/MetronomeVoice.h"

#include "engine/MetronomeSound.h"

#include <cmath>

namespace
{
    double getNoteFrequency (int note)
    {
        // Equal temperament with note 69 at 440 Hz.
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    }
}

bool MetronomeVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<const MetronomeSound*> (sound) != nullptr;
}

void MetronomeVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int)
{
    auto* click = dynamic_cast<const MetronomeSound*> (sound);

    if (click == nullptr)
        return;

    // When the root note 74 is played on note 74, the pitch factor is 1 and only the rate
    // conversion remains: a 44100 Hz sample on a 48000 Hz output advances 0.91875 source frames
    // per output sample.
    pitchRatio = getNoteFrequency (midiNoteNumber) / getNoteFrequency (click->getRootNote())
                 * click->getSourceSampleRate() / getSampleRate();
    sourceSamplePosition = 0.0;
    leftGain = velocity;
    rightGain = velocity;

    if (click->getAttackLength() > 0)
    {
        isInAttack = true;
        attackReleaseLevel = 0.0f;
        // The step is scaled by pitchRatio, so the fade-in covers attackLength source frames at
        // any output rate.
        attackDelta = (float) (pitchRatio / click->getAttackLength());
    }
    else
    {
        isInAttack = false;
        attackReleaseLevel = 1.0f;
        attackDelta = 0.0f;
    }

    isInRelease = false;
    releaseDelta = click->getReleaseLength() > 0 ? (float) (-pitchRatio / click->getReleaseLength()) : 0.0f;
}

void MetronomeVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        isInAttack = false;
        isInRelease = true;
    }
    else
    {
        clearCurrentNote();
    }
}

void MetronomeVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    auto* click = dynamic_cast<const MetronomeSound*> (getCurrentlyPlayingSound().get());

    if (click == nullptr)
        return;

    const auto& data = click->getData();
    const float* inLeft = data.getReadPointer (0);
    const float* inRight = data.getNumChannels() > 1 ? data.getReadPointer (1) : nullptr;
    float* outLeft = output.getWritePointer (0, startSample);
    float* outRight = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;
    // A gain set from the message thread takes effect at the next block.
    const float level = getGain();

    for (int i = 0; i < numSamples; ++i)
    {
        const int position = (int) sourceSamplePosition;
        const float alpha = (float) (sourceSamplePosition - position);
        const float inverseAlpha = 1.0f - alpha;

        float left = inLeft[position] * inverseAlpha + inLeft[position + 1] * alpha;
        float right = inRight != nullptr ? inRight[position] * inverseAlpha + inRight[position + 1] * alpha : left;

        left *= leftGain * level;
        right *= rightGain * level;

        if (isInAttack)
        {
            left *= attackReleaseLevel;
            right *= attackReleaseLevel;
            attackReleaseLevel += attackDelta;

            if (attackReleaseLevel >= 1.0f)
            {
                attackReleaseLevel = 1.0f;
                isInAttack = false;
            }
        }
        else if (isInRelease)
        {
            // The level steps before it is applied, so the note ends on the sample where the level
            // would reach zero instead of writing that sample.
            attackReleaseLevel += releaseDelta;

            if (attackReleaseLevel <= 0.0f)
            {
                stopNote (0.0f, false);
                break;
            }

            left *= attackReleaseLevel;
            right *= attackReleaseLevel;
        }

        if (outRight != nullptr)
        {
            outLeft[i] += left;
            outRight[i] += right;
        }
        else
        {
            outLeft[i] += (left + right) * 0.5f;
        }

        sourceSamplePosition += pitchRatio;

        // Stopping once the position passes length keeps position + 1 inside the zeroed guard
        // frames.
        if (sourceSamplePosition > click->getLength())
        {
            stopNote (0.0f, false);
            break;
        }
    }
}
