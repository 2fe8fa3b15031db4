#pragma once

#include <juce_core/juce_core.h>

/** What a REMOVE of a pack did (PackRemoval::remove), as the download window tells it: the four
    ends a removal can come to differ in what the student has and in what pressing Remove again
    can do. */
struct RemovalOutcome
{
    enum class Result
    {
        /** Every item is gone and the record no longer has the pack. */
        removed,
        /** An item's move could not be made: that item stays whole where it was and recorded, so
            the pack stays partly installed; the rest is gone. Remove may be pressed again. */
        partlyRemoved,
        /** Nothing was moved (the record could not take the journal, or the removal's area could
            not be used or its plan was refused): the pack stays as it was. */
        nothingRemoved,
        /** Every move was made, but the record could not take the commit: it still holds the
            removal, which the next start of the program finishes (and Remove now, should the
            record take it then). */
        finishesAtNextStart
    };

    Result result = Result::removed;
    /** Where the student's files that stay now are: what of theirs the items held, and what the
        program had kept beside for the pack, each under the name it has now. */
    juce::Array<juce::File> studentsPlaces;
    /** Why nothing was removed, or why the removal is left to the next start: a sentence for the
        student. Empty for the other results. */
    juce::String failure;

    static RemovalOutcome nothingRemovedBecause (const juce::String& why)
    {
        RemovalOutcome outcome;
        outcome.result = Result::nothingRemoved;
        outcome.failure = why;
        return outcome;
    }
};
