#pragma once

#include "online/packs/InstallFolders.h"
#include "online/packs/PackList.h"

#include <functional>
#include <juce_core/juce_core.h>
#include <optional>

/*  Where an item that the download record lists lies on disk, with the copy
    it made in its second folder. Read only from record entries whose names
    are as safe as a listed pack's, so nothing built from the record can reach
    outside the install folders. Used wherever installed items are deleted or
    moved.
*/
struct InstalledItemPlace
{
    juce::String dir, path, makeDir, installedName;
    /** The install key of the folder the item copied itself into; empty when it made no copy. */
    juce::String copyKey;
    /** Nothing stood where the copy went: it is the pack's own. Else it may hold the user's files. */
    bool copyIsOwn = false;
    /** The copy as the pack made it; none for a copy recorded before copies were told apart. */
    std::optional<CopyFingerprint> copyFingerprint;
    /** The files the pack wrote, in the item and alike in its copy; none for an item recorded
        before lists were kept. */
    std::optional<juce::Array<WrittenFile>> writtenFiles;

    /** The place an entry names: an "installItem" (or an update's staged item) read with the "dir"
        and "path" of its group; none when a name in it is not safe. */
    static std::optional<InstalledItemPlace> read (const juce::XmlElement& entry, const juce::String& dir,
                                                   const juce::String& path);

    /** The item's place below its base: path, makeDir and installed name joined by "/". */
    juce::String getRelativePath() const;

    /** The item in `folders`; a null File when it cannot lie inside them. */
    juce::File locate (const InstallFolders& folders) const;

    /** The item's copy in `folders`; a null File when it made none. */
    juce::File locateCopy (const InstallFolders& folders) const;

    /** The item's copy when it is still the pack's: made where nothing stood, and not changed
        since (same bytes and time); a null File otherwise. */
    juce::File locateOwnCopy (const InstallFolders& folders) const;
};

/** Deletes what the pack wrote of each item and of its copy, then the folders that only they
    filled, deepest first: a folder the item's "makeDir" names, and its group's folder below the
    top level. A top-level folder such as "Challenges" is shared with other packs and stays.
    Of an item with a list only its listed files still as written go; whatever else is in it is the
    student's and stays, in the item's folder. An item without a list goes whole in the program's
    own folder and stays whole in the student's, where what the pack wrote cannot be told; its copy
    goes only as the pack made it (same bytes and time). An item that is all the pack's goes whole:
    it is renamed out of its place into its base's staging folder before it is deleted there, so a
    kill leaves it in its place whole or gone from it. `onItemGone` is told the name of each item
    once it is done with. Answers the items and copies that stay, holding the student's files. */
juce::Array<juce::File> deleteInstalledItems (const juce::Array<InstalledItemPlace>& places,
                                              const InstallFolders& folders,
                                              const std::function<void (const juce::String&)>& onItemGone = {});

/** Removes the folders that only these items filled, deepest first, once they are empty (see
    deleteInstalledItems). */
void removeFoldersLeftEmpty (const juce::Array<InstalledItemPlace>& places, const InstallFolders& folders);

/** Whether anything, a dangling link too, stands at `place`. */
bool standsThere (const juce::File& place);

/** Deletes what the pack wrote of the item at `item` (in `base`) by `files`: the whole item when
    all of it is the pack's, else only its listed files still as written and the folders they
    leave empty. True when nothing of it stays. */
bool deleteWhatThePackWrote (const juce::File& item, const juce::Array<WrittenFile>& files, const juce::File& base);

/** The places of the groups of a record item (dir and path only), so that the folders they leave
    empty can be removed with those of its items. */
juce::Array<InstalledItemPlace> readGroupPlaces (const juce::XmlElement& item);

/** A name beside `file` that says it is the student's, "Bass Patches (your own)", numbered where
    that stands too or is among `taken` (full paths); a name too long to take the suffix is
    shortened first. */
juce::File makeKeptFileName (const juce::File& file, const juce::StringArray& taken = {});

/** Whether `candidate` is a name makeKeptFileName may give beside `file`, whether `file` is a
    folder or not, in the language of now or untranslated. */
bool isKeptFileNameOf (const juce::File& candidate, const juce::File& file);
