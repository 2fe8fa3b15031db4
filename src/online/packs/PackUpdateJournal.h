#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstallFolders.h"
#include "online/packs/PackJournal.h"

#include <functional>
#include <juce_core/juce_core.h>

/*  The journal of one pack's swap in the download record: the renames that put a new version in
    place (PackJournal), written with what they keep of the student's beside (and the write
    checked) before the first is made; then made, undone, or finished at the next start from the
    record alone. The commit names the new version, notes what the swap kept beside (KeptFiles)
    and, at a start, leaves the student a notice of it (StartNotices), in one save.

    Message thread.
*/
class PackUpdateJournal
{
public:
    using Move = PackJournal::Move;

    /** `observer` is read at each step, so it may be set after the journal is made. */
    PackUpdateJournal (DownloadRecord& record, const juce::String& packName, const InstallFolders& folders,
                       const PackUpdateStepObserver& observer);

    /** Writes the swap: phase "swapping", the pack's item as it will be once swapped, the moves in
        order and what they keep beside. False when the rule refuses a move (PackJournal::accepts),
        or the record could not be written; nothing has changed then. */
    bool write (std::unique_ptr<juce::XmlElement> newItem, const juce::Array<Move>& moves,
                const juce::Array<KeptFile>& kept);

    /** The moves the record's journal holds, in order. */
    juce::Array<Move> readMoves() const;

    /** The index of the first move the rule refuses in a swap to `newItem`, or -1. */
    int findRefusedMove (const juce::Array<Move>& moves, const juce::XmlElement* newItem) const;

    /** Makes the moves that are not done yet, in order, each told as "moved <index>". Answers the
        index of the first that cannot be made, or -1 once all are done. */
    int performAll (const juce::Array<Move>& moves) const;

    /** Undoes every move of the journal, the last first, then gives the update up. False when the
        record does not take "undoing": then nothing is undone, and the record's "swapping" leaves
        the swap to the next start, which finishes it. `tellAtNextWindow` as giveUp's. */
    bool undoAndGiveUp (const juce::Array<Move>& moves, bool tellAtNextWindow = false);

    /** One save: the record names the new version the journal holds, and no update, notes what
        the swap kept beside and leaves the student a notice of it (StartNotices), which stays
        until the student has been told: by the start `atStart`, else by the run that made the
        swap. Then the update's area goes, what the installed version left in it with it. */
    bool commit (bool atStart = false);

    /** Gives the update up: the record stops naming it, then its area is settled as one no
        record names (PackAreas): nothing installed is touched, and what the installed version
        left in it goes back only into its empty place. `tellAtNextWindow` marks the pack's record
        item, so that the next download window says the update was not finished. False when the
        record could not be written (the update stays). */
    bool giveUp (bool tellAtNextWindow = false);

    /** Deletes each area of the pack that the record names to drop (an old version's once the
        record names the new one, what a removal took), for as long as the record says that is still
        to be done; one that cannot be deleted whole stays named, for the next start. */
    void dropOldVersion();

    /** At a start: finishes a swap the record says was under way (the new version whole, with a
        notice for the student), or undoes one it says was being undone, or one that truly cannot
        go on. */
    void finishAtStart();

    /** Finishes or undoes a swap as the start does, without a notice: before a removal. */
    void settleSwap();

    /** Whether an update of the pack is under way in the record. */
    bool isPending() const;

    /** The id of the pending update's area; empty without one, or for the earlier design's. */
    juce::String getAreaId() const;

    /** What the swap the record's journal holds keeps of the student's beside. */
    juce::Array<KeptFile> readKept() const;

    /** Tells the step observer that `step` is reached. */
    void reachStep (const juce::String& step) const;

    /** Whether the start had to undo an update of the pack, and no UPDATE has been tried since. */
    static bool wasUndoneAtStart (const juce::XmlElement& recordItem);
    /** Takes that mark away again. */
    static void forgetUndoneAtStart (juce::XmlElement& recordItem);

private:
    /** The moves' mechanics in the pending update's area. */
    PackJournal makeJournal() const;
    /** findRefusedMove for the new version the record's journal holds. */
    bool acceptsEveryMove (const juce::Array<Move>& moves) const;
    bool changeRecord (const std::function<bool (juce::XmlElement& root)>& change);
    void finish (bool atStart);

    DownloadRecord& record;
    const juce::String packName;
    const InstallFolders folders;
    const PackUpdateStepObserver& stepObserver;

    JUCE_DECLARE_NON_COPYABLE (PackUpdateJournal)
};
