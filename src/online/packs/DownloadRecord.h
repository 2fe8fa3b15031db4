#pragma once

#include "online/packs/InstallFolders.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/KeptFiles.h"
#include "online/packs/PackList.h"

#include <juce_core/juce_core.h>
#include <mutex>

/*  The local download record "localDownloadRecord.xml": per lesson pack an
    "item" with every attribute of the server's pack element, one
    "installGroup" per server group and one "installItem" ("name", "url",
    "size" times 1.04, "makeDir", "fileExtension") per installed item; and the
    "NewPackTracker" with one "pack" per pack the user has seen or been told of.
    An installed item lists the files the pack wrote into it (see WrittenFiles):
    taking it away takes only those, as they were written. An item that copied itself into a second folder ("copyTo") notes
    the copy ("copiedTo", the key, "copiedWhereNothingStood", and the copy's
    "copiedBytes" and "copiedTime"), so whatever takes the item away takes back
    the same copy, in any run or start of the program, and never one the
    student has changed since. An update or a removal of a pack under way
    keeps its own element beside the items (PackUpdateRecord), and so do the
    student's files the program kept beside (KeptFiles) and what a start
    finished (StartNotices).

    Shared by the rows of a download window (message thread) and their download
    thread: one lock guards the tree and the order of file writes, and is never
    held while the file is written or the disk is examined. Items are found by
    their pack name, never by pointers into the tree.
*/
class DownloadRecord
{
public:
    static constexpr const char* kFileName = "localDownloadRecord.xml";
    static constexpr juce::int64 kMaximumFileBytes = 8 * 1024 * 1024;

    /** Loads `file`; a missing one is created with an empty "downloads" root, an unreadable
        one is kept as "<name>.unreadable" and a fresh one made. */
    explicit DownloadRecord (const juce::File& file);

    /** False when the file could not be created or written; `getFileError` says why. */
    bool isFileUsable() const;
    juce::String getFileError() const;
    const juce::File& getFile() const { return file; }

    /** Writes the whole tree through a temporary file; false when the write failed. */
    bool save();

    //==============================================================================
    bool hasItem (const juce::String& packName) const;

    /** Appends an "item" with every attribute of `pack` unless the pack has one (an item with
        nothing installed takes them again), and one "installGroup" (without items) per server
        group the item lacks, but for an installed version behind `pack`, whose update brings its
        groups; saves. */
    void copyPackToRecord (const juce::XmlElement& pack);

    /** Records an "installItem" in the pack item's group with the item's dir and path, with its
        list and the copy it made, in place of any of the same name; saves. False when the record
        does not hold it then: no group matched, or the save failed. Safe from the download thread. */
    bool recordInstalledItem (const juce::String& packName, const InstallItem& item, const SecondCopy& copy = {});

    /** Takes the item's "installItem" out of the record again; saves. False when the save failed.
        Safe from the download thread. */
    bool forgetInstalledItem (const juce::String& packName, const InstallItem& item);

    bool isItemRecorded (const juce::String& packName, const juce::String& dir, const juce::String& path,
                         const juce::String& name) const;

    /** Deletes the pack's item and saves. */
    void removeItem (const juce::String& packName);

    /** The size of what is installed of `pack`, cut down to a tenth; 0 without an item. Of the
        listed version, the installed items' listed sizes reckoned as getTotalSizeMB reckons the
        pack's, so the whole pack comes to its total; of another version, the sum of the recorded
        sizes. */
    float getInstalledSizeMB (const juce::XmlElement& pack) const;

    /** The row state of `pack` against this record (see decideRowState). */
    int getRowState (const juce::XmlElement& pack) const;

    /** Finds or creates the pack's item, forgets each recorded item of which neither its place
        nor its copy holds anything of the pack's by the one rule (holdsAnythingOfThePacks), so
        that its download fetches it again, and enters the pack in the tracker; saves. What of an
        item is left keeps it recorded, for a removal or an update to take. Records nothing: what
        stands where an unrecorded item goes is judged by that item's download. Message thread, as
        the window opens: stops at the first file of an item found as the pack wrote it. */
    void checkInstalledState (const juce::XmlElement& pack, const InstallFolders& folders);

    /** Notes that something of the student's was kept beside an item of `packName` (KeptFiles);
        saves. Safe from the download thread. */
    void noteKeptFile (const juce::String& packName, const KeptFile& kept);

    /** Forgets a keep noted by noteKeptFile; saves. Safe from the download thread. */
    void forgetKeptFile (const juce::String& packName, const KeptFile& kept);

    /** Runs `change` on the tree under the record's lock; saves when it answers true. False when
        that save failed: the tree then holds a change the file does not. */
    bool update (const std::function<bool (juce::XmlElement& root)>& change);

    /** A copy of the tree, for inspection. */
    std::unique_ptr<juce::XmlElement> copyTree() const;

private:
    juce::XmlElement* findItem (const juce::String& packName) const;
    void load();

    juce::File file;
    juce::String fileError;

    mutable std::mutex treeLock;
    std::unique_ptr<juce::XmlElement> root;
    juce::int64 nextSnapshot = 0;

    std::mutex fileLock;
    juce::int64 writtenSnapshot = -1;

    JUCE_DECLARE_NON_COPYABLE (DownloadRecord)
};

/** The install-state of a pack row: 0 not installed, 1 partly installed, 2 installed, 3 update
    available. A record item without any "installItem" counts as not installed. */
int decideRowState (const juce::XmlElement& pack, const juce::XmlElement* recordItem);

/** Whether the record's `root` says the pack is installed, wholly or partly: its item holds an
    installed item, and no removal of it is under way (one the record could not commit has taken
    the items out of their places already). What a course counts and lists follows it. */
bool isPackInstalled (const juce::XmlElement& root, const juce::String& packName);

/** Whether the record's `root` knows the pack: it has an item of it, or a download window of this
    program has listed it (the tracker). A pack it does not know was never downloaded here. */
bool isPackKnown (const juce::XmlElement& root, const juce::String& packName);

/** The record group of `item` with this dir and path (missing attributes read as empty), or null. */
juce::XmlElement* findRecordGroup (const juce::XmlElement& item, const juce::String& dir, const juce::String& path);

/** The item of a pack in the record's root, or null. */
juce::XmlElement* findRecordItem (const juce::XmlElement& root, const juce::String& packName);

/** Writes an installed item's "installItem" attributes, with the copy it made. */
void writeInstallItem (juce::XmlElement& recorded, const InstallItem& installed, const SecondCopy& copy);

/** The places of every recorded item of a record item whose names are safe. */
juce::Array<InstalledItemPlace> readInstalledPlaces (const juce::XmlElement& item);

