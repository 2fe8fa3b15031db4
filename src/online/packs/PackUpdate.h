#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstallFolders.h"
#include "online/packs/PackList.h"
#include "online/packs/PackUpdateJournal.h"
#include "online/packs/RemovalOutcome.h"
#include "online/packs/StartNotices.h"

#include <functional>
#include <juce_core/juce_core.h>

/*  An update of an installed pack, from the click on UPDATE until the new
    version is in place whole or given up; the one reader and writer of the
    pack's "pendingUpdate" element in the download record; and REMOVE, which
    gives such an update up before the pack goes (PackRemoval).

    Each update works in an area of its own that its record names
    (`<base>/.vornix-update/<pack>/<id>`, see PackAreas). Its runs fetch the
    new version's items into the area's "new" folder, which mirrors the install
    folders, so the installed version stays whole and usable for as long as the
    update is under way: a refused, cut-short or killed run touches nothing
    installed. Items the new version keeps (same group, name and archive) are
    not fetched.

    Only the swap moves installed files (PackSwapPlan, PackUpdateJournal), and
    it is journalled as a package manager does: every move is written to the
    record, and the write checked, before the first is made; each move is a
    rename within one install base. The installed version's outgoing items go
    to the area's "old" folder once the student's files are taken out of them;
    what of the student's stands where the new version goes is kept beside it
    under a name that says so; nothing is deleted before the record names the
    new version. A start of the program after a kill finishes the swap or the
    removal from the record alone, or undoes a swap that cannot be finished,
    and settles the areas that no record names (finishInterruptedUpdates).

    Message thread, but for recordStagedItem and forgetStagedItem, which a
    run's download thread calls while the message thread only reads the record.
*/
class PackUpdate
{
public:
    /** Called with a step's name at every boundary between steps that write the record or move
        files, so that a test can stop the program there. */
    using StepObserver = PackUpdateStepObserver;

    PackUpdate (DownloadRecord& record, const juce::String& packName, const InstallFolders& folders);

    /** Whether an update of the pack is under way in the record. */
    bool isPending() const;

    /** Whether the record holds a swap of the pack under way (its journal is written). */
    bool isSwapping() const;

    /** Whether a start of the program had to undo an update of the pack that a kill cut short,
        and no UPDATE has been tried since: the download window says so. */
    bool wasUndoneAtStart() const;

    /** UPDATE: records an update to `pack` with an area of its own, once nothing that can be
        checked beforehand would stop it: its update folders can be used and the record was
        written. On failure nothing has changed and the result holds a sentence for the student.
        The areas of the pack that no record names (an earlier update's) are settled first. */
    juce::Result begin (const juce::XmlElement& pack);

    /** Whether the pack's update folders can be used: before each run of the pending update, and
        before a removal, whose area lies there too. On failure a sentence for the student. */
    juce::Result checkStagingArea() const;

    /** Where a run of the update installs: its area's "new" folder; null folders without one. */
    InstallFolders getStagingFolders() const;

    /** The work list of a run: the items of `pack`, those kept from the installed version or
        staged already marked installed. */
    juce::Array<InstallItem> makeWorkList (const juce::XmlElement& pack) const;

    /** Megabytes of `pack` that are in place or staged (sizes times kSizeAllowance), cut to a tenth. */
    float getReadySizeMB (const juce::XmlElement& pack) const;

    /** A run is about to move `item` into the staging area, with the copy it made there: records
        it, in place of any record of it. False when the record does not hold it. Download thread. */
    bool recordStagedItem (const InstallItem& item, const SecondCopy& copy);

    /** A run could not move a staged item recorded by recordStagedItem: forgets it. Download thread. */
    void forgetStagedItem (const InstallItem& item);

    /** Whether every item of `pack` is kept from the installed version or staged. */
    bool isReadyToSwap (const juce::XmlElement& pack) const;

    /** What a swap did. */
    struct SwapOutcome
    {
        bool swapped = false;
        /** Why the update could not be put in place (a sentence for the student); the installed
            version stays as it was. Empty when swapped. */
        juce::String failure;
        /** Where the student's files that the swap keeps beside the new version now are: what they
            put into or changed in an outgoing item or copy, and what stood where the new version
            goes. */
        juce::Array<juce::File> keptUserFiles;
        /** Not swapped, and the record could not take the undoing either: the record still holds
            the swap, which the next start finishes. The installed version does not stay then. */
        bool finishesAtNextStart = false;
    };

    /** Puts the new version of `pack`, fully staged, in place of the installed one and ends the
        update. A move that cannot be made undoes the moves before it and gives the update up; a
        record that cannot be written stops it before anything moves. A swap under way already
        (see isSwapping) is finished instead. */
    SwapOutcome swapIn (const juce::XmlElement& pack);

    /** Gives the update up: the record stops naming it, then its staging area goes. Nothing
        installed is touched. False when the record could not be written (the update stays). */
    bool giveUp();

    /** REMOVE: finishes or undoes a swap left to the next start and gives a pending update up,
        clears what stands where the removal's area goes as a start would, then removes the pack
        (PackRemoval::remove), or ends the removal the record holds under way; answers what it did.
        Nothing is removed while the record cannot be written or the update folders cannot be used. */
    RemovalOutcome removePack();

    /** Whether the record holds a removal of the pack under way: one whose commit it could not
        take, which the next start (or REMOVE again) finishes. Its items are out of their places. */
    bool isBeingRemoved() const;

    /** The run that made the pack's swap or removal (`kind`) has told the student of it in its
        own alert: the notice the record keeps for a program killed before that goes. */
    void forgetToldNotice (StartNotice::Kind kind);

    void setStepObserver (StepObserver observer) { stepObserver = std::move (observer); }

    /** At every start of the program, before any window and without the service: finishes or
        undoes each swap, and finishes each removal, that the record says was under way (each with
        a notice for the student, StartNotices), puts back what an update of the program's earlier
        design had set aside, and settles the areas that no record names (PackAreas). */
    static void finishInterruptedUpdates (DownloadRecord& record, const InstallFolders& folders,
                                          const StepObserver& observer = {});

private:
    /** Makes the journal's moves and commits; a move that cannot be made, or a commit the record
        does not take, undoes the swap. */
    SwapOutcome finishSwap (const juce::Array<PackUpdateJournal::Move>& moves, SwapOutcome outcome);
    void reachStep (const juce::String& step) const;

    DownloadRecord& record;
    const juce::String packName;
    const InstallFolders folders;
    StepObserver stepObserver;
    PackUpdateJournal journal;

    JUCE_DECLARE_NON_COPYABLE (PackUpdate)
};
