#include "FuzzSupport.h"
#include "engine/SynthAudioSource.h"

// A MIDI clip loaded as the standalone screen loads one: read as a MIDI file,
// timestamps converted, handed to the engine's player.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();

    // Built once and kept for the whole run, as the program keeps its engine.
    static auto* keyboard = new juce::MidiKeyboardState();
    static auto* source = new SynthAudioSource (nullptr, keyboard, 48000.0);

    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile midiFile;

    if (midiFile.readFrom (stream))
    {
        midiFile.convertTimestampTicksToSeconds();
        source->loadMidiSequence (std::move (midiFile));
    }

    return 0;
}
