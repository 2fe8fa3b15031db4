#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A clip larger than this is no lesson clip (a real one is a few kilobytes). */
constexpr juce::int64 kMaximumMidiClipBytes = 1024 * 1024;

/** Reads a MIDI file chosen by the user or named by a lesson and converts its time stamps to
    seconds. Only a regular file of at most kMaximumMidiClipBytes is read, so a pipe or a device
    given a ".mid" name never blocks the message thread. Each track keeps the file's own order of
    the events on one tick. A format-2 file (independent patterns) comes back as its first pattern
    that holds a note. False, with the reason in the log, when it cannot be read. */
bool readMidiFile (const juce::File& file, juce::MidiFile& midi);

/** Whether any track holds a note-on. */
bool holdsANote (const juce::MidiFile& midi);

/** readMidiFile for a lesson's clip, which must also have events on track 0. False, leaving
    `clip` unusable, when the file is missing, too large, does not read or has no such events. */
bool readMidiClip (const juce::File& file, juce::MidiFile& clip);
