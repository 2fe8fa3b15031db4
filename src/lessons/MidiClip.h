#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A clip larger than this is no lesson clip (a real one is a few kilobytes). */
constexpr juce::int64 kMaximumMidiClipBytes = 1024 * 1024;

/** Reads a lesson's MIDI clip and converts its time stamps to seconds. False, leaving `clip`
    unusable, when the file is missing, too large, does not read or has no events on track 0. */
bool readMidiClip (const juce::File& file, juce::MidiFile& clip);
