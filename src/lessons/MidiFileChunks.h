#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/*  The header and the track chunks of a Standard MIDI File, its events parsed but
    left in ticks and in each track in the order the file gives them (the framework's
    reader puts every note-off of a tick first, so a note that starts and ends on one
    tick would start after its end and ring on). Read as the format allows: a RIFF
    wrapper, a header longer than its three fields, chunks of other types among the
    tracks, and anything after the last track; a data byte past 127 of a channel
    message is clipped to 127. Refused as the framework's reader
    refuses them: a wrong first chunk, a format beyond 2, a format-0 file without
    exactly one track, and a file that ends before its last track does. A track
    stops at its first event that cannot be read. Plain data.
*/
struct MidiFileChunks
{
    /** 0 (one track), 1 (tracks that sound together) or 2 (independent patterns). */
    int format = 0;
    /** Ticks a quarter note when positive, else SMPTE frames a second (negated) and ticks a frame. */
    short timeFormat = 0;
    /** Each track's events with their ticks as time stamps. */
    std::vector<std::vector<juce::MidiMessage>> tracks;

    /** Reads `contents` into `chunks`; false, with `refusal` saying why ("is not a Standard MIDI
        File"), when it cannot. */
    static bool read (const juce::MemoryBlock& contents, MidiFileChunks& chunks, juce::String& refusal);
};
