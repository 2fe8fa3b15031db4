#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  The engine's one sound: it applies to every note and every MIDI channel.
    Voices play only this kind of sound.
*/
class SynthSound : public juce::SynthesiserSound
{
public:
    SynthSound() = default;

    bool appliesToNote (int) override    { return true; }
    bool appliesToChannel (int) override { return true; }
};
