/*
 * Loads the click sample into memory, capped in length and in channel count, and reports which
 * notes it plays; it accepts every MIDI channel.
 */
#include "engine/MetronomeSound.h"

MetronomeSound::MetronomeSound (const juce::String& soundName, juce::AudioFormatReader& source,
                                const juce::BigInteger& notes, double attackSeconds, double releaseSeconds,
                                double maximumSeconds)
    : name (soundName),
      sourceSampleRate (source.sampleRate),
      midiNotes (notes)
{
    // A reader with no sample rate or no frames leaves length at 0 and the buffer empty.
    if (sourceSampleRate <= 0.0 || source.lengthInSamples <= 0)
        return;

    length = (int) juce::jmin (source.lengthInSamples, (juce::int64) (maximumSeconds * sourceSampleRate));
    // The kGuardFrames extra frames let the voice read position + 1 past the last played frame;
    // data.clear() leaves them zero wherever the reader supplies nothing.
    data.setSize ((int) juce::jmin (2u, source.numChannels), length + kGuardFrames);
    data.clear();
    source.read (&data, 0, length + kGuardFrames, 0, true, true);
    attackLength = juce::roundToInt (attackSeconds * sourceSampleRate);
    releaseLength = juce::roundToInt (releaseSeconds * sourceSampleRate);
}

bool MetronomeSound::appliesToNote (int midiNoteNumber)
{
    return midiNotes[midiNoteNumber];
}

bool MetronomeSound::appliesToChannel (int)
{
    return true;
}
