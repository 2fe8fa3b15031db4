#include "lessons/MidiClip.h"

#include "platform/XmlReader.h"

bool readMidiFile (const juce::File& file, juce::MidiFile& midi)
{
    juce::MemoryBlock contents;
    juce::String error;
    if (! readRegularFile (file, kMaximumMidiClipBytes, contents, error))
    {
        juce::Logger::writeToLog (error);
        return false;
    }

    juce::MemoryInputStream stream (contents, false);
    if (! midi.readFrom (stream))
        return false;

    midi.convertTimestampTicksToSeconds();
    return true;
}

bool readMidiClip (const juce::File& file, juce::MidiFile& clip)
{
    return readMidiFile (file, clip) && clip.getNumTracks() > 0 && clip.getTrack (0)->getNumEvents() > 0;
}
