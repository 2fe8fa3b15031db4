/*
 * Plays a click only while clickEnabled is set, passes stop-time LFO restarts to the synth, and
 * sets the gain of the single click voice.
 */
#include "engine/Metronome.h"

#include "engine/MetronomeVoice.h"
#include "engine/MySynth.h"

void Metronome::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (clickEnabled.load())
        juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);

    // exchange runs first, so the request is used up even when no synth is attached.
    if (resetLfoOnNextClick.exchange (false) && synth != nullptr)
        synth->resetLfoPhases();
}

void Metronome::setClickLevel (float gain)
{
    MetronomeVoice* voice = nullptr;

    {
        const juce::ScopedLock sl (lock);
        voice = dynamic_cast<MetronomeVoice*> (getVoice (0));
    }

    if (voice != nullptr)
        voice->setGain (gain);
}
