#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  Linear-time handling of a MIDI clip's events. The framework's own note pairing
    (MidiMessageSequence::updateMatchedPairs) and the copy of a paired sequence both
    search the list once per note, so a clip of many overlapping notes costs seconds
    on the message thread; these do the same work in one pass each.
*/
namespace ClipEvents
{
    /** Puts, among the events of one time, the note-off that ends a key sounding from before
        ahead of the rest; everything else keeps its order. A note-off after a note-on of its
        key on the same time then ends that very note, the shortest one there is, rather than
        cutting it before it starts and leaving it to ring until the key's next release. */
    void releaseSoundingKeysFirst (juce::MidiMessageSequence& sequence);

    /** Whether a key is struck again while it sounds, so the pairing would add a note-off. */
    bool needsNoteOffs (const juce::MidiMessageSequence& sequence) noexcept;

    /** Appends every event of `source` (in time order) to the empty `destination`, and gives a
        note-on of a key that is still sounding a note-off of its own just before it, as the
        framework's pairing does. The note-offs are not linked yet: a sequence without links
        copies in linear time. */
    void appendWithNoteOffs (const juce::MidiMessageSequence& source, juce::MidiMessageSequence& destination);

    /** Links every note-on with the note-off of its key that follows it (its noteOffObject). */
    void linkNoteOffs (const juce::MidiMessageSequence& sequence) noexcept;

    /** A track of `file` to change in place. A MidiFile hands its tracks out read-only, but it
        shares them with nobody, so whoever owns the file may take a track's events out by a swap
        instead of copying every one. */
    juce::MidiMessageSequence& trackOf (juce::MidiFile& file, int index) noexcept;

    /** Whether every event lies between 0 and `maximumSeconds` (a NaN lies nowhere). */
    bool areTimesWithin (const juce::MidiMessageSequence& sequence, double maximumSeconds) noexcept;
}
