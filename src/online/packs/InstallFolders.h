#pragma once

#include "platform/SafeFileWriter.h"

#include <juce_core/juce_core.h>

/*  The folders a pack installs into, by the key its install groups name:
    "library" (the program's resources folder), "documents" (the user's
    Documents folder) and the two preset keys, which both name the plug-in
    preset folder the preset chooser reads. The table is given to the
    downloader and the rows, so tests install into temporary folders.

    Every location built from server text goes through `resolveInside`, which
    answers a null File unless the result lies strictly inside its base.
*/
struct InstallFolders
{
    juce::File library, documents, presets;
    /** Set for the folders of an update's staging area (forUpdate), where nothing is the student's. */
    bool isUpdateArea = false;

    /** The table of the running program: "library" is the shell's resources folder. */
    static InstallFolders forProgram();

    /** The folder of a key; a null File for an unknown key. */
    juce::File resolve (const juce::String& key) const;

    /** base/relative (relative parts joined by "/"), or a null File when the base is unknown,
        the result is the base itself, a folder on the way is a link, or it is not inside the base.
        A link at the place itself is what stands there: the caller never follows it. */
    juce::File resolveInside (const juce::String& key, const juce::String& relativePath) const;

    /** Where an item is installed: base/path/makeDir/installedName, checked as resolveInside. */
    juce::File locateItem (const juce::String& key, const juce::String& path, const juce::String& makeDir,
                           const juce::String& installedName) const;

    /** The same table with each base replaced by one area of an update of `packName` in it:
        `<base>/.vornix-update/<packName>/<area>`, `area` one name or several joined by "/" (see
        PackAreas). An area mirrors the install
        folders, so an item's place there is found as its install place is. A base whose update
        folders may not be used (see findUpdateFolderFault) is null. */
    InstallFolders forUpdate (const juce::String& packName, const juce::String& area) const;

    /** Whose is what stands at `place` when no list tells (an item recorded before lists were
        kept): the deepest base that holds it, links and all resolved, whichever key named it,
        decides. The presets and documents folders are the student's; the program's own folder is
        the program's wherever it lies (inside the documents folder too), and so are the staging
        and update folders of any base. Never the student's inside an update's area. */
    bool holdsStudentsFiles (const juce::File& place) const;

    /** Every distinct base folder of the table. */
    juce::Array<juce::File> getBases() const;
};

/** The path of `file` below `folder`, its parts joined by "/"; for a file inside the folder, found
    without the framework's general walk, which a plan of thousands of entries would make again
    and again. */
juce::String getPathBelow (const juce::File& file, const juce::File& folder);

/** The folder a running download unpacks into, directly inside an install base; the program
    never lists it. Each item stages in a folder of its own in it. */
juce::File getStagingFolder (const juce::File& base);

/** The folder, directly inside an install base, that holds the updates under way, one folder per
    pack; the program never lists it. */
juce::File getUpdateFolder (const juce::File& base);

/** The folder in which the program of an earlier design set an update's replaced items aside;
    only the start-up's clean-up still reads it. */
juce::File getLegacySetAsideFolder (const juce::File& base);

/** Why the folders of an update of `packName` inside `base` may not be used (see
    findStagingFolderFault), or empty. */
juce::String findUpdateFolderFault (const juce::File& base, const juce::String& packName);

/** Why the staging folder `staging` may not be used: "is a link" (a base may be the user's
    Documents folder, and whatever the link leads to is not ours to fill or clear) or "is not a
    folder"; empty when it is a plain folder or does not exist yet. */
juce::String findStagingFolderFault (const juce::File& staging);

/** Removes each of `candidates` that is an empty folder (never a link), the innermost first, so
    that a folder holding only others that go goes too. */
void removeEmptyFolders (juce::Array<juce::File> candidates);

/** Renames `from` to `to` where nothing stands (renameWithoutReplacing), first making the folders
    `to` goes into; a rename that fails leaves none of the folders it made, so no empty
    "(your own)" folder is left where nothing was kept. */
bool renameMakingFolders (const juce::File& from, const juce::File& to, RenameSync sync = RenameSync::now);

/** How long a staging folder must have lain untouched before a run takes it for a killed run's:
    a running download writes into its folder every few seconds. */
constexpr int kAbandonedStagingHours = 24;

/** What a sweep of a base's staging folder did. */
struct StagingSweep
{
    int removed = 0;
    /** Why the staging folder was left alone (see findStagingFolderFault); empty when it was swept. */
    juce::String refusal;
};

/** Removes what a killed run left in the staging folder of `base`: every entry in which nothing
    has changed for kAbandonedStagingHours before `now`, then the staging folder itself when it is
    empty. Entries that a running download may still own stay, and so does one that holds a name
    that is not UTF-8 or a folder that cannot be read, which no run wrote. A staging folder that
    may not be used is left alone, and no link is ever followed while deleting: a link is
    removed, never what it leads to. */
StagingSweep removeAbandonedStaging (const juce::File& base, juce::Time now);
