#pragma once

#include "online/InstallFolders.h"

#include <juce_core/juce_core.h>
#include <optional>

/*  Where an item that the download record lists lies on disk, with the copy
    it made in its second folder when that copy is the pack's own (made where
    nothing stood). Read only from record entries whose names are as safe as a
    listed pack's, so nothing built from the record can reach outside the
    install folders. Used wherever installed items are deleted or moved.
*/
struct InstalledItemPlace
{
    juce::String dir, path, makeDir, installedName;
    /** The install key of the folder the item copied itself into; empty when it made no copy. */
    juce::String copyKey;
    /** Nothing stood where the copy went: it is the pack's own. Else it may hold the user's files. */
    bool copyIsOwn = false;

    /** The place an entry names: an "installItem" (or a set-aside item) read with the "dir" and
        "path" of its group; none when a name in it is not safe. */
    static std::optional<InstalledItemPlace> read (const juce::XmlElement& entry, const juce::String& dir,
                                                   const juce::String& path);

    /** The item in `folders`; a null File when it cannot lie inside them. */
    juce::File locate (const InstallFolders& folders) const;

    /** The item's copy in `folders`; a null File when it made none. */
    juce::File locateCopy (const InstallFolders& folders) const;

    /** The item's copy when it is the pack's own; a null File otherwise. */
    juce::File locateOwnCopy (const InstallFolders& folders) const;
};

/** Deletes each item and its own copy, then the folders that only they filled: a folder the
    item's "makeDir" names, and its group's folder below the top level. A top-level folder such
    as "Challenges" is shared with other packs and stays. */
void deleteInstalledItems (const juce::Array<InstalledItemPlace>& places, const InstallFolders& folders);

/** Moves an item, and its own copy, from its place in `from` to the same place in `to`, replacing
    what stands there; the folders it leaves empty in `from` go as a deletion's do. False when
    the item was not in `from` or could not be moved. */
bool moveInstalledItem (const InstalledItemPlace& place, const InstallFolders& from, const InstallFolders& to);
