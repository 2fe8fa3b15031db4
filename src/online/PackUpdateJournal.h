#pragma once

#include "online/DownloadRecord.h"
#include "online/InstallFolders.h"

#include <functional>
#include <juce_core/juce_core.h>
#include <optional>

/** Called with a step's name at every boundary between steps of an update that write the record
    or move files, so that a test can stop the program there. */
using PackUpdateStepObserver = std::function<void (const juce::String& step)>;

/*  The journal of one pack's swap in the download record: the renames that put a
    new version in place, written (and the write checked) before the first is
    made, then made, undone, or finished at the next start from the record alone.

    Message thread.
*/
class PackUpdateJournal
{
public:
    /** One rename of a swap, between two areas, below the folder of one install key. */
    struct Move
    {
        juce::String key, fromArea, fromPath, toArea, toPath;
        /** A required move's source must be there: the swap cannot go on without it. */
        bool required = false;

        static std::optional<Move> read (const juce::XmlElement& element);
        void write (juce::XmlElement& parent) const;
    };

    /** `observer` is read at each step, so it may be set after the journal is made. */
    PackUpdateJournal (DownloadRecord& record, const juce::String& packName, const InstallFolders& folders,
                       const PackUpdateStepObserver& observer);

    /** Writes the swap: phase "swapping", the pack's item as it will be once swapped, and the moves
        in order. False when the record could not be written; nothing has changed then. */
    bool write (std::unique_ptr<juce::XmlElement> newItem, const juce::Array<Move>& moves);

    /** The moves the record's journal holds, in order. */
    juce::Array<Move> readMoves() const;

    /** Makes a move; true when it is done (also when done before a kill). */
    bool perform (const Move& move) const;

    /** Moves back what a move moved, when its source is free. */
    void undo (const Move& move) const;

    /** Undoes every move of the journal, the last first, then gives the update up. */
    void undoAndGiveUp (const juce::Array<Move>& moves);

    /** The record names the new version the journal holds, and no update; then the staging area
        and what the installed version dropped go. */
    bool commit();

    /** Gives the update up: the record stops naming it, then its staging area goes. Nothing
        installed is touched. False when the record could not be written (the update stays). */
    bool giveUp();

    /** At a start: finishes a swap the record says was under way, or undoes one it says was being
        undone. */
    void finishAtStart();

private:
    juce::File resolve (const juce::String& area, const juce::String& key, const juce::String& path) const;
    bool isPending() const;
    bool changeRecord (const std::function<bool (juce::XmlElement& root)>& change);
    void reachStep (const juce::String& step) const;

    DownloadRecord& record;
    const juce::String packName;
    const InstallFolders folders;
    const PackUpdateStepObserver& stepObserver;

    JUCE_DECLARE_NON_COPYABLE (PackUpdateJournal)
};
