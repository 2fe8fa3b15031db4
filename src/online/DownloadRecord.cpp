/*
 * Keeps an XML record of downloaded packs on disk: one item per pack, holding copies of its
 * install groups and, under each group, the install items found installed. Every read or change of
 * the tree takes treeLock, and each change is followed by save. save serialises the tree under
 * treeLock, then writes it under fileLock, dropping any text older than one already written, so
 * saves that race never leave an older tree on disk. checkInstalledState brings the record in line
 * with the disk, pruneStaleItems drops entries the server no longer lists, and removePack deletes
 * what was recorded before dropping the pack's item.
 */
#include "online/DownloadRecord.h"

#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"

namespace
{
constexpr const char* kRootTag = "downloads";
// Tag of the element that names, once each, every pack checkInstalledState has looked at.
constexpr const char* kTrackerTag = "NewPackTracker";

// Counts the items in all of a record item's groups, not the groups themselves, so a record that
// has groups but no items gives 0.
int countInstallItems (const juce::XmlElement& item)
{
    int count = 0;
    for (auto* group : item.getChildIterator())
        count += group->getNumChildElements();
    return count;
}

// Rebuilds the file name an entry was installed under: name "intro" with extension "mp4" gives
// "intro.mp4", and with no extension the bare name.
juce::String installedNameOf (const juce::XmlElement& recorded)
{
    const auto extension = recorded.getStringAttribute ("fileExtension");
    const auto name = recorded.getStringAttribute ("name");
    return extension.isEmpty() ? name : name + "." + extension;
}

/** Whether a recorded entry may be used to delete: its names are as safe as a listed pack's. */
bool isSafeRecordedEntry (const juce::XmlElement& group, const juce::XmlElement& recorded)
{
    const auto makeDir = recorded.getStringAttribute ("makeDir");
    const auto extension = recorded.getStringAttribute ("fileExtension");
    // Every check must pass. makeDir and extension are optional, so an empty one passes, but a set
    // one must be as safe a name as the entry's own.
    return isKnownInstallKey (group.getStringAttribute ("dir"))
           && isSafeRelativePath (group.getStringAttribute ("path"))
           && isSafeInstallName (recorded.getStringAttribute ("name"))
           && (makeDir.isEmpty() || isSafeInstallName (makeDir))
           && (extension.isEmpty() || isSafeInstallName (extension));
}
} // namespace

//==============================================================================
juce::XmlElement* findRecordGroup (const juce::XmlElement& item, const juce::String& dir, const juce::String& path)
{
    // Returns the first group whose dir and path both match exactly, or nullptr. The pointer stays
    // owned by item.
    for (auto* group : item.getChildIterator())
        if (group->getStringAttribute ("dir") == dir && group->getStringAttribute ("path") == path)
            return group;
    return nullptr;
}

// Returns a PackRowState value: 0 with no record or nothing recorded, 3 when the recorded version
// is below the server's, 2 when the group counts match and every server group has a record group
// with at least as many items, and 1 otherwise.
int decideRowState (const juce::XmlElement& pack, const juce::XmlElement* recordItem)
{
    if (recordItem == nullptr || countInstallItems (*recordItem) == 0)
        return 0;

    // The version is checked before completeness, so an outdated pack shows as updatable even when
    // it is only partly installed. A missing version attribute reads as 0.
    if (recordItem->getIntAttribute ("version") < pack.getIntAttribute ("version"))
        return 3;

    // Example: the server has two groups with 3 and 1 items, and the record has both with 3 and 0
    // items. The second group falls short, so the state is 1.
    if (pack.getNumChildElements() == recordItem->getNumChildElements())
    {
        bool complete = true;
        for (auto* serverGroup : pack.getChildIterator())
        {
            const auto* recordGroup = findRecordGroup (*recordItem, serverGroup->getStringAttribute ("dir"),
                                                       serverGroup->getStringAttribute ("path"));
            // Only counts are compared, not names, so extra recorded items never make a group
            // incomplete.
            if (recordGroup == nullptr || recordGroup->getNumChildElements() < serverGroup->getNumChildElements())
                complete = false;
        }
        if (complete)
            return 2;
    }
    return 1;
}

//==============================================================================
DownloadRecord::DownloadRecord (const juce::File& recordFile) : file (recordFile)
{
    // Loads at once, so fileError is set before any other member is used.
    load();
}

void DownloadRecord::load()
{
    // A missing file falls through to a fresh empty root. An existing file is kept only when it
    // parses within kMaximumFileBytes and its root tag is "downloads".
    if (file.existsAsFile())
    {
        juce::String error;
        root = readXmlFile (file, kMaximumFileBytes, error);
        if (root != nullptr && root->hasTagName (kRootTag))
            return;

        // Kept for whoever wants to look at it; the user's packs are found on disk again.
        root.reset();
        const auto setAside = file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false);
        // A failed move is only logged. The code then goes on to write a fresh record at the same
        // path.
        if (! file.moveFileTo (setAside))
            juce::Logger::writeToLog ("Could not set the unreadable download record aside: " + file.getFullPathName());
    }

    // The new empty record is written at once, so the next load finds a readable file. A failure
    // to create the folder or to write the file is kept in fileError for isFileUsable and
    // getFileError.
    root = std::make_unique<juce::XmlElement> (kRootTag);
    const auto created = file.getParentDirectory().createDirectory();
    if (created.failed())
        fileError = created.getErrorMessage();
    else if (! save())
        fileError = "The file " + file.getFullPathName() + " could not be written";
}

bool DownloadRecord::isFileUsable() const
{
    return fileError.isEmpty();
}

juce::String DownloadRecord::getFileError() const
{
    return fileError;
}

// Each text is numbered under treeLock, where it is taken. Two threads that save at once may reach
// fileLock out of order, and the older text can then be dropped, because the newer one already
// holds all of its changes.
bool DownloadRecord::save()
{
    juce::String text;
    juce::int64 snapshot = 0;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        text = root->toString (juce::XmlElement::TextFormat());
        snapshot = nextSnapshot++;
    }

    const std::lock_guard<std::mutex> lock (fileLock);
    if (snapshot < writtenSnapshot)
        return true; // a newer state is already on disk

    const auto bytes = text.toUTF8();
    // sizeInBytes counts the terminating null, hence the minus one. writtenSnapshot advances only
    // after a successful write.
    if (! replaceFileSafely (file, bytes.getAddress(), bytes.sizeInBytes() - 1))
        return false;

    writtenSnapshot = snapshot;
    return true;
}

// change runs on the root under treeLock and returns whether it altered anything. Only then is the
// record saved, outside the lock. change must not call members that take treeLock, since
// std::mutex is not recursive.
void DownloadRecord::update (const std::function<bool (juce::XmlElement&)>& change)
{
    bool changed = false;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        changed = change (*root);
    }
    if (changed)
        save();
}

// Returns a deep copy, so the caller can read it after the lock is released.
std::unique_ptr<juce::XmlElement> DownloadRecord::copyTree() const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    return std::make_unique<juce::XmlElement> (*root);
}

// Takes no lock itself. Callers must hold treeLock, and the pointer it returns stays valid only
// while they hold it and the item stays in the tree.
juce::XmlElement* DownloadRecord::findItem (const juce::String& packName) const
{
    for (auto* item : root->getChildWithTagNameIterator ("item"))
        if (item->getStringAttribute ("name") == packName)
            return item;
    return nullptr;
}

//==============================================================================
bool DownloadRecord::hasItem (const juce::String& packName) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    return findItem (packName) != nullptr;
}

// An item that already exists keeps its own attributes, so its recorded version stays until
// setRecordedVersion. Groups are copied by their attributes only, without their items.
void DownloadRecord::copyPackToRecord (const juce::XmlElement& pack)
{
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        auto* item = findItem (pack.getStringAttribute ("name"));
        if (item == nullptr)
        {
            item = root->createNewChildElement ("item");
            for (int i = 0; i < pack.getNumAttributes(); ++i)
                item->setAttribute (pack.getAttributeName (i), pack.getAttributeValue (i));
        }

        // An update may bring groups the record does not have yet: their items need a place.
        for (auto* serverGroup : pack.getChildIterator())
        {
            if (findRecordGroup (*item, serverGroup->getStringAttribute ("dir"), serverGroup->getStringAttribute ("path")) != nullptr)
                continue;
            auto* group = item->createNewChildElement ("installGroup");
            for (int i = 0; i < serverGroup->getNumAttributes(); ++i)
                group->setAttribute (serverGroup->getAttributeName (i), serverGroup->getAttributeValue (i));
        }
    }
    // Saves even when nothing was added.
    save();
}

// Changes nothing when the pack's item or the matching group is absent, so copyPackToRecord must
// run first. A name recorded twice is appended again, not replaced.
void DownloadRecord::recordInstalledItem (const juce::String& packName, const InstallItem& installed)
{
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        if (auto* item = findItem (packName))
            if (auto* group = findRecordGroup (*item, installed.dir, installed.path))
            {
                auto* recorded = group->createNewChildElement ("installItem");
                recorded->setAttribute ("name", installed.name);
                recorded->setAttribute ("url", installed.url);
                recorded->setAttribute ("size", (double) installed.size);
                if (installed.makeDir.isNotEmpty())
                    recorded->setAttribute ("makeDir", installed.makeDir);
                if (installed.fileExtension.isNotEmpty())
                    recorded->setAttribute ("fileExtension", installed.fileExtension);
            }
    }
    save();
}

bool DownloadRecord::isItemRecorded (const juce::String& packName, const juce::String& dir, const juce::String& path,
                                     const juce::String& name) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    auto* item = findItem (packName);
    auto* group = item != nullptr ? findRecordGroup (*item, dir, path) : nullptr;
    // Matches the first entry in the group with that name, whatever its url.
    return group != nullptr && group->getChildByAttribute ("name", name) != nullptr;
}

// Drops the item and everything it holds. An unknown pack changes nothing but is still saved.
void DownloadRecord::removeItem (const juce::String& packName)
{
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        if (auto* item = findItem (packName))
            root->removeChildElement (item, true);
    }
    save();
}

// Sums the size of every recorded entry across all groups, then cuts the total to tenths. An
// unknown pack gives the cut of 0.
float DownloadRecord::getInstalledSizeMB (const juce::String& packName) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    float total = 0.0f;
    if (auto* item = findItem (packName))
        for (auto* group : item->getChildIterator())
            for (auto* recorded : group->getChildIterator())
                total += getSizeAttribute (*recorded);
    return cutToTenth (total);
}

int DownloadRecord::getRowState (const juce::XmlElement& pack) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    return decideRowState (pack, findItem (pack.getStringAttribute ("name")));
}

// Copies the version as a string. Only an existing item is changed and saved.
void DownloadRecord::setRecordedVersion (const juce::XmlElement& pack)
{
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        auto* item = findItem (pack.getStringAttribute ("name"));
        if (item == nullptr)
            return;
        item->setAttribute ("version", pack.getStringAttribute ("version"));
    }
    save();
}

//==============================================================================
void DownloadRecord::checkInstalledState (const juce::XmlElement& pack, const InstallFolders& folders)
{
    const auto packName = pack.getStringAttribute ("name");
    copyPackToRecord (pack);

    // The disk is examined without the lock; the row's thread is not running now.
    struct Found
    {
        InstallItem item;
        bool exists;
    };
    juce::Array<Found> found;
    for (const auto& item : makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; }))
    {
        const auto location = folders.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
        // An item counts as present only when locateItem resolves it to a path and something
        // exists there.
        found.add ({ item, location != juce::File() && location.exists() });
    }

    juce::Array<InstallItem> toRecord;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        auto* recordItem = findItem (packName);
        for (const auto& entry : found)
        {
            auto* group = recordItem != nullptr ? findRecordGroup (*recordItem, entry.item.dir, entry.item.path) : nullptr;
            auto* recorded = group != nullptr ? group->getChildByAttribute ("name", entry.item.name) : nullptr;

            if (entry.exists && recorded == nullptr)
                toRecord.add (entry.item);
            else if (! entry.exists && recorded != nullptr)
                group->removeChildElement (recorded, true);
        }

        // The tracker element is created on first use and names each pack only once.
        auto* tracker = root->getChildByName (kTrackerTag);
        if (tracker == nullptr)
            tracker = root->createNewChildElement (kTrackerTag);
        if (tracker->getChildByAttribute ("name", packName) == nullptr)
            tracker->createNewChildElement ("pack")->setAttribute ("name", packName);
    }

    // These calls come after the lock is released, because recordInstalledItem takes treeLock
    // itself. Each of them saves. The last save also covers the removals and the tracker when
    // nothing new was found.
    for (const auto& item : toRecord)
        recordInstalledItem (packName, item);
    save();
}

void DownloadRecord::pruneStaleItems (const juce::XmlElement& pack, const InstallFolders& folders)
{
    // An entry is stale when no item in any of the pack's groups has both its name and its url, so
    // a changed url makes the old entry stale.
    auto isListed = [&pack] (const juce::String& name, const juce::String& url) {
        for (auto* group : pack.getChildIterator())
            for (auto* item : group->getChildIterator())
                if (item->getStringAttribute ("name") == name && item->getStringAttribute ("url") == url)
                    return true;
        return false;
    };

    juce::Array<RecordedLocation> stale;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        auto* item = findItem (pack.getStringAttribute ("name"));
        if (item == nullptr)
            return;

        for (auto* group : item->getChildIterator())
        {
            // Removals wait until the group's loop ends, so the child iterator is not disturbed.
            // Every stale entry leaves the record, but only those that pass isSafeRecordedEntry
            // are deleted from disk.
            juce::Array<juce::XmlElement*> removed;
            for (auto* recorded : group->getChildIterator())
                if (! isListed (recorded->getStringAttribute ("name"), recorded->getStringAttribute ("url")))
                {
                    if (isSafeRecordedEntry (*group, *recorded))
                        stale.add ({ group->getStringAttribute ("dir"), group->getStringAttribute ("path"),
                                     recorded->getStringAttribute ("makeDir"), installedNameOf (*recorded) });
                    removed.add (recorded);
                }
            for (auto* recorded : removed)
                group->removeChildElement (recorded, true);
        }
    }

    // Deleting runs outside the lock, after the tree has already been changed.
    deleteInstalled (stale, folders);
    save();
}

// Collects the safe entries under the lock, deletes them from disk without it, then drops the item
// and saves through removeItem. Unsafe entries leave the record without anything on disk being
// touched.
void DownloadRecord::removePack (const juce::String& packName, const InstallFolders& folders)
{
    juce::Array<RecordedLocation> installed;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        if (auto* item = findItem (packName))
            for (auto* group : item->getChildIterator())
                for (auto* recorded : group->getChildIterator())
                    if (isSafeRecordedEntry (*group, *recorded))
                        installed.add ({ group->getStringAttribute ("dir"), group->getStringAttribute ("path"),
                                         recorded->getStringAttribute ("makeDir"), installedNameOf (*recorded) });
    }

    deleteInstalled (installed, folders);
    removeItem (packName);
}

void DownloadRecord::deleteInstalled (const juce::Array<RecordedLocation>& locations, const InstallFolders& folders)
{
    // Deletes a folder only when it resolves, is a real directory rather than a link, and holds
    // nothing at all.
    auto removeIfEmpty = [] (const juce::File& folder) {
        if (folder != juce::File() && folder.isDirectory() && ! folder.isSymbolicLink()
            && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            folder.deleteFile();
    };

    for (const auto& location : locations)
    {
        const auto target = folders.locateItem (location.dir, location.path, location.makeDir, location.installedName);
        // Locations that locateItem cannot resolve are skipped.
        if (target == juce::File())
            continue;
        // false keeps the deletion from following links out of the target.
        target.deleteRecursively (false);

        if (location.makeDir.isNotEmpty())
            removeIfEmpty (folders.locateItem (location.dir, location.path, location.makeDir, {}));

        // A group folder of its own goes when empty; a top-level folder such as "Challenges"
        // or "Help Videos" is shared with other packs and stays.
        if (location.path.contains ("/"))
            removeIfEmpty (folders.resolveInside (location.dir, location.path));
    }
}
