#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstallFolders.h"

#include <functional>
#include <juce_core/juce_core.h>
#include <optional>

/** Called with a step's name at every boundary between steps of an update that write the record
    or move files, so that a test can stop the program there. */
using PackUpdateStepObserver = std::function<void (const juce::String& step)>;

/*  The journal of one pack's swap in the download record: the renames that put a
    new version in place, written (and the write checked) before the first is
    made, then made, undone, or finished at the next start from the record alone.

    A journal is only as good as the file it was read from, which a student may
    edit by hand: a move is made (or undone) only when its installed side is a
    place of the pack's (see isPlaceOfThePack) and its other side lies in the
    pack's update area.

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
        in order. False when a move touches something that is not the pack's, or the record could
        not be written; nothing has changed then. */
    bool write (std::unique_ptr<juce::XmlElement> newItem, const juce::Array<Move>& moves);

    /** The moves the record's journal holds, in order. */
    juce::Array<Move> readMoves() const;

    /** The index of the first move that may not be made (see the class comment) in a swap to
        `newItem`, or -1. */
    int findRefusedMove (const juce::Array<Move>& moves, const juce::XmlElement* newItem) const;

    /** Makes the moves that are not done yet, in order, each told as "moved <index>". Answers the
        index of the first that cannot be made, or -1 once all are done. */
    int performAll (const juce::Array<Move>& moves) const;

    /** Undoes every move of the journal, the last first, then gives the update up. False when the
        record does not take "undoing": then nothing is undone, and the record's "swapping" leaves
        the swap to the next start, which finishes it. `tellAtNextWindow` as giveUp's. */
    bool undoAndGiveUp (const juce::Array<Move>& moves, bool tellAtNextWindow = false);

    /** The record names the new version the journal holds, and no update; then the staging area
        and what the installed version dropped go. */
    bool commit();

    /** Gives the update up: the record stops naming it, then its folders go, but for what the
        installed version set aside and could not get back (see removeUpdateFolders). Nothing
        installed is touched. `tellAtNextWindow` marks the pack's record item, so that the next
        download window says the update was not finished. False when the record could not be
        written (the update stays). */
    bool giveUp (bool tellAtNextWindow = false);

    /** Once the record names the new version: deletes what the installed version left in the
        update's "old" areas, for as long as the record says that is still to be done. */
    void dropOldVersion();

    /** At a start: finishes a swap the record says was under way (the new version whole), or
        undoes one it says was being undone, or one that truly cannot go on. */
    void finishAtStart();

    /** Whether an update of the pack is under way in the record. */
    bool isPending() const;

    /** Tells the step observer that `step` is reached. */
    void reachStep (const juce::String& step) const;

    /** Whether the start had to undo an update of the pack, and no UPDATE has been tried since. */
    static bool wasUndoneAtStart (const juce::XmlElement& recordItem);
    /** Takes that mark away again. */
    static void forgetUndoneAtStart (juce::XmlElement& recordItem);

private:
    juce::File resolve (const juce::String& area, const juce::String& key, const juce::String& path) const;
    /** Whether a move is made: its target stands, and its source is gone or holds what a later
        move that is made put there. */
    bool isDone (const juce::Array<Move>& moves, int index) const;
    bool perform (const Move& move) const;
    void undo (const Move& move) const;
    /** Whether `move` may be made in a swap to `newItem`: each installed side of it a place of the
        pack's (isPlaceOfThePack), each other side in the pack's update area. */
    bool accepts (const Move& move, const juce::XmlElement& root, const juce::XmlElement* newItem) const;
    /** findRefusedMove for the new version the record's journal holds. */
    bool acceptsEveryMove (const juce::Array<Move>& moves) const;
    bool changeRecord (const std::function<bool (juce::XmlElement& root)>& change);

    DownloadRecord& record;
    const juce::String packName;
    const InstallFolders folders;
    const PackUpdateStepObserver& stepObserver;

    JUCE_DECLARE_NON_COPYABLE (PackUpdateJournal)
};

/** Whether `place`, in the install folders, is the pack's to move in a swap: the place, or the own
    copy, of an item of `recordItem` (the installed version) or of `newItem` (the new version, its
    copy's place wherever that is), or the "(your own)" name beside one (see makeKeptFileName);
    or, of an item of the installed version, anything inside it or inside the "(your own)"
    folder beside it, where its student's files are taken out to. The one rule of what an update
    may move there. */
bool isPlaceOfThePack (const juce::File& place, const juce::XmlElement* recordItem, const juce::XmlElement* newItem,
                       const InstallFolders& folders);
