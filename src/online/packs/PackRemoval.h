#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstallFolders.h"
#include "online/packs/PackJournal.h"
#include "online/packs/RemovalOutcome.h"

#include <juce_core/juce_core.h>

/*  REMOVE of an installed pack, journalled as an update's swap is, so that after a kill at any
    moment each item is whole or gone, and the next start finishes what was begun.

    The plan asks the one rule (sortByOwner) of each item and own copy: the student's entries are
    first kept beside it ("<name> (your own)", planKeepingBeside), so that the item holds only the
    pack's and goes whole, by one rename, into the removal's own area
    (`.vornix-update/<pack>/<id>/removed`); then each "(your own)" thing takes its name back where
    that is free: those the removal made, and every kept file the record notes for the pack
    (KeptFiles). All of it is written in the record ("packRemoval", phase "removing") before the
    first move. The commit, one save, takes the removed items out of the record (the whole pack
    once all are gone), notes what stays kept beside under its "(your own)" name and leaves a
    notice for the student (StartNotices), which stays until the student has been told: by the
    start that finished it, or by the run that made it, once its alert has been shown (see
    PackUpdate::forgetToldNotice); then the area is deleted ("dropping"), but for anything the
    record still lists; an area that cannot be deleted whole stays named in the record, and a
    later start deletes it.

    A start judges each move by where it went (PackJournal::Progress::isDone), never by what
    stands at its source again. A move that cannot be made leaves its item whole where it was and
    recorded (every move of it undone, and whatever of it was kept beside back in), so the pack
    stays partly installed and REMOVE is offered again; the rest goes. A name that cannot be given
    back stays "(your own)" and noted; only a keep made beside a place of the pack takes its name
    back (readKeepsToGiveBack). A commit the record does not take leaves the removal in the record,
    every move made: the next start (or REMOVE again) finishes it.

    Message thread.
*/
class PackRemoval
{
public:
    /** `observer` is read at each step, so it may be set after the removal is made. */
    PackRemoval (DownloadRecord& record, const juce::String& packName, const InstallFolders& folders,
                 const PackUpdateStepObserver& observer);

    /** REMOVE (an update of the pack given up first, see PackUpdate::removePack), or the end of
        one the record holds under way. Answers what it did and where the student's files that stay
        now are. A removal that cannot be written in the record, or whose plan is refused, moves
        nothing. */
    RemovalOutcome remove();

    /** At a start: finishes a removal the record says was under way, and leaves the student a
        notice of it. */
    void finishAtStart();

private:
    /** Makes the moves, each at most once; answers the items that stay whole (Move::item). */
    juce::StringArray makeMoves (const PackJournal& journal, const juce::Array<PackJournal::Move>& moves) const;
    /** Where the student's files the removal keeps or leaves now are. */
    juce::Array<KeptFile> findStudentsPlaces() const;
    /** The one save that takes every item but `staying` out of the record, notes what stays kept
        beside, and leaves the student a notice of `studentsPlaces`, made by the start `atStart`. */
    bool commit (const juce::StringArray& staying, const juce::Array<KeptFile>& studentsPlaces, bool atStart);
    /** Deletes the removal's area and the folders its items leave empty, then the journal. */
    void drop();
    /** Ends the journal without moving anything: it names what is not the pack's. */
    void refuse();
    /** Ends the removal the record holds. `checkedJournal` is given by the run that wrote the
        journal and checked its moves a moment ago: they are not judged again, and the places it
        found on the way are not looked up again. */
    RemovalOutcome finish (bool atStart, const PackJournal* checkedJournal = nullptr);
    void reachStep (const juce::String& step) const;

    DownloadRecord& record;
    const juce::String packName;
    const InstallFolders folders;
    const PackUpdateStepObserver& stepObserver;

    JUCE_DECLARE_NON_COPYABLE (PackRemoval)
};
