#pragma once

#include "online/packs/InstallFolders.h"
#include "online/packs/WrittenFiles.h"

#include <juce_core/juce_core.h>
#include <optional>

/*  Lesson packs on disk: the model that every step of a download, an update and a removal
    works by.

    The record. The download record ("localDownloadRecord.xml", DownloadRecord) is the one truth
    of what is a pack's. Per pack it holds the server's pack element, its install groups and one
    "installItem" per installed item, and each item lists what the pack wrote there (WrittenFiles):
    every file with its size and CRC-32, and every folder its archive made. One list serves the
    item and the copy it made in a second folder ("copyTo").

    The areas. A download unpacks each item in the staging folder of its base
    (`.vornix-download-staging`) and renames it into place whole, once the record lists it with
    its copy, as a journal is written before its moves. An update fetches its new version into an
    area of its own (`.vornix-update/<pack>/<update>/new`), named in the record, while the
    installed version stays whole and usable. The program never writes into an area that the
    record does not name, and never lists one to the student.

    The journal. An update's swap and a removal are journals: every rename is written to the
    record, and the write checked, before the first is made; each rename stays within one install
    base; a start of the program finishes what a kill cut short from the record alone, judging
    each rename by where it went, never by what stands at its source again (PackJournal; the
    swap's PackUpdateJournal, PackRemoval). An area the record names for deleting goes with
    nothing the record still lists, and stays named until it is gone. What is left in an area no
    record names goes back into an empty place the record lists, or goes, when it is the pack's by
    that place's list, and stays otherwise (PackAreas).

    The one rule (sortByOwner). What stands at or inside an item's place is the pack's only when
    the list it is judged by names it as it stands: a file with the listed size and CRC-32, a
    listed folder or one that holds a listed file. That list is the record's for an installed
    item, or what this very run installs there, so what a killed run of the pack's own left is
    replaced, never named. A name that is not UTF-8 can be no row of the record or of a journal
    (text), so the folder that holds it is the student's whole, as is a folder that cannot be
    listed: kept beside by renaming that folder, the name keeps its own bytes and is never moved,
    renamed or deleted by a name that differs from them. Everything else is the student's:
    whatever step finds it keeps it beside as "<name> (your own)", the mark in the interface's
    language and every mark ever written read as one whatever the language now (getKeptNameMarks;
    a removal gives the name back once the pack's is gone), the record notes where (KeptFiles), and
    the student is told the place, which holds what was kept there: by the step's outcome, and, for
    a journal, by a notice the record keeps until an alert that tells it has been shown (the run's
    own, or the next start's after a kill; StartNotices). Nothing unrecorded is ever adopted, and
    what is left of a recorded item keeps it recorded (holdsAnythingOfThePacks). An item recorded
    before lists were kept goes by where it lies: all the pack's in the program's own folder, all
    the student's in the documents or presets folder; the record alone says it is installed while
    it stands.
*/

/** Whose is what stands at `place`, the place of an item or of its copy, judged by `list` (the
    record's list of the item, or what this run installs there). Without a list (an item recorded
    before lists were kept) all of it is the pack's in the program's own folder and the student's
    in theirs (InstallFolders::holdsStudentsFiles). In the area of the update under way, whose
    `folders` are its own (InstallFolders::forUpdate), all of it is the pack's: only the program
    writes there. No link is followed, and no folder of the student's is looked into. */
ItemContents sortByOwner (const juce::File& place, const std::optional<juce::Array<WrittenFile>>& list,
                          const InstallFolders& folders);

struct InstalledItemPlace;

/** sortByOwner for the copy an item made in a second folder ("copyTo"): all the student's where
    the copy was made over something that stood there, or, recorded before lists were kept, was
    changed since (InstalledItemPlace::locateOwnCopy); else judged by the item's list, and without
    one all the pack's. */
ItemContents sortCopyByOwner (const InstalledItemPlace& place, const InstallFolders& folders);

/** Whether anything of a recorded item is still there: something at its place, or in the copy
    it made in a second folder, that is the pack's by its list: a listed file as written (found
    cheaply, the first found ending the search), or a folder of the pack's that holds nothing of
    the student's (one the student emptied; a folder that holds their files is theirs to keep, as
    a removal leaves it). The copy is judged as sortCopyByOwner judges it: one made over something
    that stood there is the student's whole. An item recorded before lists were kept is there
    while its place or its own copy stands: what of it is the pack's cannot be told, and a removal
    or an update judges it where it lies. What of an item is left keeps it recorded, so that a
    removal or an update takes it as the pack's. */
bool holdsAnythingOfThePacks (const InstalledItemPlace& place, const InstallFolders& folders);

/** One rename that keeps something of the student's beside a pack's item. */
struct KeepingMove
{
    juce::File from, to;
};

/** What is kept of the student's beside a place: under which name, by which renames. */
struct KeepingBeside
{
    /** "<name> (your own)" beside the place; a null File when nothing is kept. */
    juce::File keptAs;
    juce::Array<KeepingMove> moves;
};

/** The renames that leave `place` holding only the pack's, by `contents` (as sortByOwner sorted it):
    the place itself to "<name> (your own)" beside it when it is the student's whole, else each of
    the student's entries into the "<name> (your own)" folder beside it, at its path inside the
    place. Names among `taken` (full paths) are not given again; `taken` gains the one given. */
KeepingBeside planKeepingBeside (const juce::File& place, const ItemContents& contents, juce::StringArray& taken);
