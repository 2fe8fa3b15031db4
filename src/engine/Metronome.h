#pragma once

#include <atomic>
#include <juce_audio_basics/juce_audio_basics.h>

class MySynth;

/*  Clicks on every beat while the sequence player plays: a small sample player of
    its own with one MetronomeVoice and the woodblock MetronomeSound. It sounds only
    while clickEnabled is set; the first click after a stop request also restarts
    the synthesizer's LFOs (when their tempo sync is on), sounded or not.
*/
class Metronome : public juce::Synthesiser
{
public:
    Metronome() = default;

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    /** Sets the click voice's gain (0.4 at start); may be called from the message thread. */
    void setClickLevel (float gain);

    /** The engine whose LFOs the first click after a stop restarts; not owned. */
    MySynth* synth = nullptr;
    /** Written by the screens, read on the audio thread. */
    std::atomic<bool> clickEnabled { false };
    /** Set by the audio source when it serves a stop request. */
    std::atomic<bool> resetLfoOnNextClick { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Metronome)
};
