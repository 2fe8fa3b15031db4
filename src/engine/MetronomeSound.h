#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

/*  The metronome's click: a sample held in memory (at most two channels), played
    at its recorded pitch on note 74. Built once from an audio file reader.
*/
class MetronomeSound : public juce::SynthesiserSound
{
public:
    static constexpr int kRootNote = 74;
    static constexpr int kGuardFrames = 4;

    /** Reads at most `maximumSeconds` of the reader. The root note is always 74. */
    MetronomeSound (const juce::String& soundName, juce::AudioFormatReader& source, const juce::BigInteger& notes,
                    double attackSeconds, double releaseSeconds, double maximumSeconds);
    ~MetronomeSound() override = default;

    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;

    const juce::String& getName() const noexcept { return name; }
    double getSourceSampleRate() const noexcept { return sourceSampleRate; }
    const juce::AudioBuffer<float>& getData() const noexcept { return data; }
    int getLength() const noexcept { return length; }
    int getAttackLength() const noexcept { return attackLength; }
    int getReleaseLength() const noexcept { return releaseLength; }
    int getRootNote() const noexcept { return rootNote; }

private:
    juce::String name;
    double sourceSampleRate = 0.0;
    juce::AudioBuffer<float> data;
    juce::BigInteger midiNotes;
    int length = 0;
    int attackLength = 0;
    int releaseLength = 0;
    int rootNote = kRootNote;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSound)
};
