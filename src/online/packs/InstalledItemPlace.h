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

    /** The item's copy while it is the pack's own: made where nothing stood, and, for an item
        recorded without a list, not changed since (same bytes and time); a null File otherwise.
        What of a listed item's own copy is the pack's its list says (sortByOwner). */
    juce::File locateOwnCopy (const InstallFolders& folders) const;
};

/** Removes the folders that only these items filled, deepest first, once they are empty: a folder
    an item's "makeDir" names, and its group's folder below the top level. A top-level folder such
    as "Challenges" is shared with other packs and stays. */
void removeFoldersLeftEmpty (const juce::Array<InstalledItemPlace>& places, const InstallFolders& folders);

/** Whether anything, a dangling link too, stands at `place`. */
bool standsThere (const juce::File& place);

/** The places of the groups of a record item (dir and path only), so that the folders they leave
    empty can be removed with those of its items. */
juce::Array<InstalledItemPlace> readGroupPlaces (const juce::XmlElement& item);

/** Every mark a kept thing's name has ever carried ("your own", "propio"): one per language the
    interface has shipped in. Whose a name is never depends on the language the program runs in. */
juce::StringArray getKeptNameMarks();

/** The mark keeps make in the interface language named `languageName` (as a translation table
    names it, "Spanish"); English's for a language without one of its own. */
juce::String getKeptNameMark (const juce::String& languageName);

/** The mark keeps make now: the interface language's, so the student reads it in their language. */
juce::String getKeptNameMarkOfTheInterface();

/** A name beside `file` that says it is the student's, "Bass Patches (your own)" with the mark of
    the interface, numbered where that stands too or is among `taken` (full paths); a name too long
    to take the suffix is shortened first. */
juce::File makeKeptFileName (const juce::File& file, const juce::StringArray& taken = {});

/** The mark with which makeKeptFileName may give `candidate` beside `file`, whether `file` is a
    folder or not, of every mark it has ever given (getKeptNameMarks); empty when it gives no such
    name. */
juce::String findKeptNameMark (const juce::File& candidate, const juce::File& file);

/** Whether `candidate` is a name makeKeptFileName may give beside `file` (findKeptNameMark). */
bool isKeptFileNameOf (const juce::File& candidate, const juce::File& file);
