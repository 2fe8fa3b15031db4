#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A clip larger than this is no lesson clip (a real one is a few kilobytes). */
constexpr juce::int64 kMaximumMidiClipBytes = 1024 * 1024;

/** Reads a MIDI file chosen by the user or named by a lesson as the player plays it: one track
    of every track's events merged in time order (events of one time in track order), times in
    seconds, every note-on paired with its note-off. Only a regular file of at most
    kMaximumMidiClipBytes is read, so a pipe or a device given a ".mid" name never blocks the
    message thread. On one tick, a note-off that ends a note sounding from before comes first and
    the rest keep the file's order. A format-2 file (independent patterns) gives its first
    pattern that holds a note. False, with the reason in the log, when it cannot be read. */
bool readMidiFile (const juce::File& file, juce::MidiFile& midi);

/** Whether any track holds a note-on. */
bool holdsANote (const juce::MidiFile& midi);

/** readMidiFile for a lesson's clip, which must also have events on track 0. False, leaving
    `clip` unusable, when the file is missing, too large, does not read or has no such events. */
bool readMidiClip (const juce::File& file, juce::MidiFile& clip);
