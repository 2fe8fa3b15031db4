#include "lessons/MidiClip.h"

bool readMidiClip (const juce::File& file, juce::MidiFile& clip)
{
    if (! file.existsAsFile() || file.getSize() > kMaximumMidiClipBytes)
        return false;

    juce::FileInputStream stream (file);
    if (! stream.openedOk() || ! clip.readFrom (stream) || clip.getNumTracks() == 0
        || clip.getTrack (0)->getNumEvents() == 0)
        return false;

    clip.convertTimestampTicksToSeconds();
    return true;
}
