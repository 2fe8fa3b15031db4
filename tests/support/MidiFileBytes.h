#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

/*  Standard MIDI Files written byte by byte, so a test can make the shapes other
    programs write and the framework's writer never does: chunks of other types,
    longer headers, bytes after the last track, a RIFF wrapper, SMPTE time, and
    the events of one tick in any order.
*/
namespace MidiFileBytes
{
using Bytes = std::vector<juce::uint8>;

/** One event of a track: its tick and its bytes as they stand in the file. */
struct Event
{
    juce::uint32 tick;
    Bytes message;
};

Bytes noteOn (int channel, int note, int velocity = 100);
Bytes noteOff (int channel, int note);
/** A tempo meta event in microseconds per quarter note. */
Bytes tempo (juce::uint32 microsecondsPerQuarterNote);
Bytes trackName (const char* name);

/** "MThd" with its three fields, and `extraBytes` zero bytes more in a longer header. */
Bytes header (int format, int trackCount, juce::int16 timeFormat, int extraBytes = 0);
/** The SMPTE time format: frames a second (24, 25, 29 or 30) and ticks a frame. */
juce::int16 smpte (int framesPerSecond, int ticksPerFrame);

/** An "MTrk" chunk of the events, given in tick order, ended by an end-of-track event. */
Bytes track (const std::vector<Event>& events);
/** A chunk of any type. */
Bytes chunk (const char* type, const Bytes& payload);
/** A RIFF MIDI file holding `midiFile` in its "data" chunk, padded to an even length as RIFF
    requires, followed by an "INFO" list chunk. */
Bytes riff (const Bytes& midiFile);

Bytes join (std::initializer_list<Bytes> parts);
/** Replaces `file` with the bytes; false when it could not be written. */
bool write (const juce::File& file, const Bytes& bytes);
} // namespace MidiFileBytes
