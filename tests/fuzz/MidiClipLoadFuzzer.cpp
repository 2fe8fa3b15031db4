#include "FuzzSupport.h"
#include "engine/SynthAudioSource.h"
#include "lessons/MidiClip.h"

// A MIDI file chosen in the standalone screen: read as the program reads one (its chunks, ticks
// to seconds, tracks merged), checked as the screen checks it, handed to the engine's player and
// played for a few blocks.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();

    // Built once and kept for the whole run, as the program keeps its engine.
    static auto* keyboard = new juce::MidiKeyboardState();
    static auto* source = new SynthAudioSource (nullptr, keyboard, 48000.0);
    static auto* block = new juce::AudioBuffer<float> (2, 512);

    const auto file = getScratchFolder().getChildFile ("chosen.mid");
    writeInput (file, data, size);

    juce::MidiFile midiFile;

    if (readMidiFile (file, midiFile) && SynthAudioSource::isPlayable (midiFile) && holdsANote (midiFile))
    {
        source->loadMidiSequence (std::move (midiFile));
        source->togglePlayback (false, false);

        for (int i = 0; i < 4; ++i)
            source->getNextAudioBlock (juce::AudioSourceChannelInfo (block, 0, block->getNumSamples()));

        if (source->playing.load())
            source->togglePlayback (false, false);
    }

    return 0;
}
