/*
 * Keeps the download record as one XML tree in memory and writes it whole to its file. Edits
 * happen under treeLock, through update, changePackRecord or the member functions, and each
 * changed tree is then saved. save turns the tree into text under that lock and writes it under
 * fileLock, so a slow write never blocks readers of the tree. Numbered snapshots keep an older
 * text from replacing a newer one already on disk. The free functions read the tree to judge a
 * pack row, its installed items and whether the pack is known; those that take a tree expect the
 * caller to hold the lock or own a copy.
 */
#include "online/packs/DownloadRecord.h"

#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateRecord.h"
#include "online/packs/WrittenFiles.h"
#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"

namespace
{
constexpr const char* kRootTag = "downloads";
constexpr const char* kTrackerTag = "NewPackTracker";

// Copies only; attributes of `to` that `from` lacks stay as they were.
void copyAttributes (const juce::XmlElement& from, juce::XmlElement& to)
{
    for (int i = 0; i < from.getNumAttributes(); ++i)
        to.setAttribute (from.getAttributeName (i), from.getAttributeValue (i));
}

// Every child of a pack item counts as a group, and every child of a group as one installed item.
int countInstallItems (const juce::XmlElement& item)
{
    int count = 0;
    for (auto* group : item.getChildIterator())
        count += group->getNumChildElements();
    return count;
}
} // namespace

//==============================================================================
void writeInstallItem (juce::XmlElement& recorded, const InstallItem& installed, const SecondCopy& copy)
{
    recorded.setAttribute ("name", installed.name);
    recorded.setAttribute ("url", installed.url);
    recorded.setAttribute ("size", (double) installed.size);
    if (installed.makeDir.isNotEmpty())
        recorded.setAttribute ("makeDir", installed.makeDir);
    if (installed.fileExtension.isNotEmpty())
        recorded.setAttribute ("fileExtension", installed.fileExtension);
    // The file list is written only when the item carries one; an absent list and an empty one are
    // told apart.
    if (installed.writtenFiles.has_value())
        writeFileList (recorded, *installed.writtenFiles);
    // Without a second copy no "copied..." attribute is written, so a replacement entry drops any
    // that an earlier entry had.
    if (! copy.made)
        return;

    recorded.setAttribute ("copiedTo", installed.copyTo);
    recorded.setAttribute ("copiedWhereNothingStood", copy.whereNothingStood ? "true" : "false");
    if (copy.fingerprint.has_value())
    {
        recorded.setAttribute ("copiedBytes", juce::String (copy.fingerprint->bytes));
        recorded.setAttribute ("copiedTime", juce::String (copy.fingerprint->modifiedMs));
    }
}

// Entries that InstalledItemPlace::read rejects are skipped, so the result can be shorter than the
// recorded items.
juce::Array<InstalledItemPlace> readInstalledPlaces (const juce::XmlElement& item)
{
    juce::Array<InstalledItemPlace> places;
    for (auto* group : item.getChildIterator())
        for (auto* recorded : group->getChildIterator())
            if (const auto place = InstalledItemPlace::read (*recorded, group->getStringAttribute ("dir"),
                                                             group->getStringAttribute ("path")))
                places.add (*place);
    return places;
}

juce::XmlElement* findRecordItem (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* item : root.getChildWithTagNameIterator ("item"))
        if (item->getStringAttribute ("name") == packName)
            return item;
    return nullptr;
}

juce::XmlElement* findRecordGroup (const juce::XmlElement& item, const juce::String& dir, const juce::String& path)
{
    for (auto* group : item.getChildIterator())
        if (group->getStringAttribute ("dir") == dir && group->getStringAttribute ("path") == path)
            return group;
    return nullptr;
}

// Checked in order: no items gives 0, an older recorded version gives 3, complete groups give 2,
// anything else gives 1. For example, a pack of two groups of three items whose record holds both
// groups, one with only two items, gives 1.
int decideRowState (const juce::XmlElement& pack, const juce::XmlElement* recordItem)
{
    if (recordItem == nullptr || countInstallItems (*recordItem) == 0)
        return 0;

    if (recordItem->getIntAttribute ("version") < pack.getIntAttribute ("version"))
        return 3;

    // A differing group count rules out "installed", even when every server group is fully
    // present.
    if (pack.getNumChildElements() == recordItem->getNumChildElements())
    {
        bool complete = true;
        for (auto* serverGroup : pack.getChildIterator())
        {
            const auto* recordGroup = findRecordGroup (*recordItem, serverGroup->getStringAttribute ("dir"),
                                                       serverGroup->getStringAttribute ("path"));
            // Only counts are compared, not names, so a group holding at least as many entries as
            // the server lists counts as complete.
            if (recordGroup == nullptr || recordGroup->getNumChildElements() < serverGroup->getNumChildElements())
                complete = false;
        }
        if (complete)
            return 2;
    }
    return 1;
}

bool isPackInstalled (const juce::XmlElement& root, const juce::String& packName)
{
    const auto* item = findRecordItem (root, packName);
    // A pending removal hides the pack even though its item still lists installed entries.
    return item != nullptr && countInstallItems (*item) > 0 && packUpdateRecord::findRemoval (root, packName) == nullptr;
}

bool isPackKnown (const juce::XmlElement& root, const juce::String& packName)
{
    const auto* tracker = root.getChildByName (kTrackerTag);
    return findRecordItem (root, packName) != nullptr
           || (tracker != nullptr && tracker->getChildByAttribute ("name", packName) != nullptr);
}

//==============================================================================
DownloadRecord::DownloadRecord (const juce::File& recordFile) : file (recordFile)
{
    load();
}

void DownloadRecord::load()
{
    if (file.existsAsFile())
    {
        juce::String error;
        // Reading stops at kMaximumFileBytes; a file that is larger, malformed or has another root
        // tag is treated as unreadable.
        root = readXmlFile (file, kMaximumFileBytes, error);
        if (root != nullptr && root->hasTagName (kRootTag))
            return;

        // Kept for whoever wants to look at it; the user's packs are found on disk again.
        root.reset();
        // getNonexistentSibling picks a free name, so an earlier set-aside file is not
        // overwritten.
        const auto setAside = file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false);
        if (! file.moveFileTo (setAside))
            juce::Logger::writeToLog ("Could not set the unreadable download record aside: " + file.getFullPathName());
    }

    // Reached for a missing file and for an unreadable one; either way an empty root is written at
    // once, so a fault shows up now in fileError rather than at the first edit.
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

// Callers that save at different moments may finish in any order; the snapshot number decides
// whose text ends on disk.
bool DownloadRecord::save()
{
    juce::String text;
    juce::int64 snapshot = 0;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        text = root->toString (juce::XmlElement::TextFormat());
        // Numbers are handed out in the order the texts were taken. If save A takes 4 and save B
        // takes 5 and B writes first, A then finds 4 < 5 and skips its older text.
        snapshot = nextSnapshot++;
    }

    const std::lock_guard<std::mutex> lock (fileLock);
    if (snapshot < writtenSnapshot)
        return true; // a newer state is already on disk

    const auto bytes = text.toUTF8();
    // The size leaves out the UTF-8 terminator, so no zero byte ends up in the file.
    if (! replaceFileSafely (file, bytes.getAddress(), bytes.sizeInBytes() - 1))
        return false;

    // Advanced only after a successful write; a failed write leaves older snapshots free to try.
    writtenSnapshot = snapshot;
    return true;
}

bool DownloadRecord::update (const std::function<bool (juce::XmlElement&)>& change)
{
    bool changed = false;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        changed = change (*root);
    }
    // An unchanged tree is not saved and counts as success.
    return ! changed || save();
}

std::unique_ptr<juce::XmlElement> DownloadRecord::copyTree() const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    return std::make_unique<juce::XmlElement> (*root);
}

// Takes no lock; every caller must hold treeLock, and the pointer is valid only while it does.
juce::XmlElement* DownloadRecord::findItem (const juce::String& packName) const
{
    return findRecordItem (*root, packName);
}

//==============================================================================
bool DownloadRecord::hasItem (const juce::String& packName) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    return findItem (packName) != nullptr;
}

void DownloadRecord::copyPackToRecord (const juce::XmlElement& pack)
{
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        const auto packName = pack.getStringAttribute ("name");
        auto* item = findItem (packName);
        if (item == nullptr)
            item = root->createNewChildElement ("item");

        // Of a pack nothing of which is installed the record keeps the server's latest word.
        if (countInstallItems (*item) == 0)
            copyAttributes (pack, *item);

        // The groups of a newer version come with its update, whole (PackUpdate); until then the
        // record stays the installed version's.
        const bool behind = item->getIntAttribute ("version") < pack.getIntAttribute ("version");
        // Only groups missing by dir and path are added, so repeated calls never duplicate a group
        // and never touch groups already filled.
        for (auto* serverGroup : pack.getChildIterator())
            if (! behind && findRecordGroup (*item, serverGroup->getStringAttribute ("dir"),
                                             serverGroup->getStringAttribute ("path")) == nullptr)
                copyAttributes (*serverGroup, *item->createNewChildElement ("installGroup"));
    }
    // The save result is ignored; a failed write leaves the change only in memory.
    save();
}

bool DownloadRecord::recordInstalledItem (const juce::String& packName, const InstallItem& installed,
                                          const SecondCopy& copy)
{
    // A save that fails puts the tree back as the file has it.
    return packUpdateRecord::changePackRecord (*this, packName, [&] (juce::XmlElement& tree) {
        auto* item = findRecordItem (tree, packName);
        auto* group = item != nullptr ? findRecordGroup (*item, installed.dir, installed.path) : nullptr;
        // Returning false reports no change, so nothing is saved and the call answers false.
        if (group == nullptr)
            return false;
        // Recorded again, without its copy, when that could not be moved: one entry an item.
        auto entry = std::make_unique<juce::XmlElement> ("installItem");
        writeInstallItem (*entry, installed, copy);
        if (auto* earlier = group->getChildByAttribute ("name", installed.name))
            group->replaceChildElement (earlier, entry.release());
        else
            group->addChildElement (entry.release());
        return true;
    }) && isItemRecorded (packName, installed.dir, installed.path, installed.name);
}

bool DownloadRecord::forgetInstalledItem (const juce::String& packName, const InstallItem& installed)
{
    return packUpdateRecord::changePackRecord (*this, packName, [&] (juce::XmlElement& tree) {
        auto* item = findRecordItem (tree, packName);
        auto* group = item != nullptr ? findRecordGroup (*item, installed.dir, installed.path) : nullptr;
        auto* entry = group != nullptr ? group->getChildByAttribute ("name", installed.name) : nullptr;
        if (entry == nullptr)
            return false;
        // Only the entry goes; its group stays even when it becomes empty.
        group->removeChildElement (entry, true);
        return true;
    });
}

bool DownloadRecord::isItemRecorded (const juce::String& packName, const juce::String& dir, const juce::String& path,
                                     const juce::String& name) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    auto* item = findItem (packName);
    auto* group = item != nullptr ? findRecordGroup (*item, dir, path) : nullptr;
    return group != nullptr && group->getChildByAttribute ("name", name) != nullptr;
}

void DownloadRecord::removeItem (const juce::String& packName)
{
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        if (auto* item = findItem (packName))
            root->removeChildElement (item, true);
    }
    save();
}

float DownloadRecord::getInstalledSizeMB (const juce::XmlElement& pack) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    const auto* item = findItem (pack.getStringAttribute ("name"));
    // No item at all gives 0, even for a pack the server lists.
    if (item == nullptr)
        return 0.0f;

    // The items of another version than the listed one have only their own sizes to go by.
    if (item->getIntAttribute ("version") != pack.getIntAttribute ("version"))
    {
        float total = 0.0f;
        for (auto* group : item->getChildIterator())
            for (auto* recorded : group->getChildIterator())
                total += getSizeAttribute (*recorded);
        // Summed over every recorded group, with getSizeAttribute reading each entry's size.
        return cutToTenth (total);
    }

    // Reckoned as the pack's total is, so the whole pack installed comes to that total.
    juce::Array<bool> installed;
    // One flag per listed item, in the pack's group-then-item order, is what the index given to
    // the lambda below looks up.
    for (auto* group : pack.getChildIterator())
    {
        const auto* recordGroup = findRecordGroup (*item, group->getStringAttribute ("dir"), group->getStringAttribute ("path"));
        // A listed item counts as installed only when its group is recorded and holds an entry of
        // the same name.
        for (auto* listed : group->getChildIterator())
            installed.add (recordGroup != nullptr
                           && recordGroup->getChildByAttribute ("name", listed->getStringAttribute ("name")) != nullptr);
    }
    return getSizeOfItemsMB (pack, [&installed] (int index) { return installed[index]; });
}

int DownloadRecord::getRowState (const juce::XmlElement& pack) const
{
    const std::lock_guard<std::mutex> lock (treeLock);
    return decideRowState (pack, findItem (pack.getStringAttribute ("name")));
}

//==============================================================================
void DownloadRecord::checkInstalledState (const juce::XmlElement& pack, const InstallFolders& folders)
{
    const auto packName = pack.getStringAttribute ("name");
    // Saves on its own, so new groups reach the file before the disk is examined.
    copyPackToRecord (pack);

    juce::Array<InstalledItemPlace> recorded;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        // A swap or removal that a start could not finish moved items out of their places, and
        // names them by the record: they are not forgotten until it ends.
        if (const auto* item = findItem (packName); item != nullptr && ! packUpdateRecord::isJournalUnderWay (*root, packName))
            recorded = readInstalledPlaces (*item);
    }

    // The disk is examined without the lock; the row's thread is not running now.
    auto keyOf = [] (const InstalledItemPlace& place) { return place.dir + "\n" + place.getRelativePath(); };
    juce::StringArray gone;
    for (const auto& place : recorded)
    {
        if (! holdsAnythingOfThePacks (place, folders))
            gone.add (keyOf (place));
    }

    bool changed = false;
    {
        const std::lock_guard<std::mutex> lock (treeLock);
        // The item is looked up again, because it may have changed or gone while the lock was
        // released.
        if (auto* item = findItem (packName); item != nullptr && ! gone.isEmpty())
            for (auto* group : item->getChildIterator())
            {
                juce::Array<juce::XmlElement*> forgotten;
                // The same read as readInstalledPlaces, so entries rejected there are never
                // matched and never forgotten.
                for (auto* entry : group->getChildIterator())
                    if (const auto place = InstalledItemPlace::read (*entry, group->getStringAttribute ("dir"),
                                                                     group->getStringAttribute ("path")))
                        if (gone.contains (keyOf (*place)))
                            forgotten.add (entry);
                // Removal waits until the iteration over the group is finished, so it never runs
                // over removed children.
                for (auto* entry : forgotten)
                    group->removeChildElement (entry, true);
                changed = changed || ! forgotten.isEmpty();
            }

        auto* tracker = root->getChildByName (kTrackerTag);
        if (tracker == nullptr)
            tracker = root->createNewChildElement (kTrackerTag);
        // A pack is entered in the tracker only once; this counts as a change even when no item
        // was forgotten.
        if (tracker->getChildByAttribute ("name", packName) == nullptr)
        {
            tracker->createNewChildElement ("pack")->setAttribute ("name", packName);
            changed = true;
        }
    }
    // copyPackToRecord saved the rest; a record of a large pack takes a while to write.
    if (changed)
        save();
}

void DownloadRecord::noteKeptFile (const juce::String& packName, const KeptFile& kept)
{
    // The lambda always answers true, so every call saves, even when noteKeptFiles found nothing
    // to change.
    update ([&] (juce::XmlElement& tree) {
        noteKeptFiles (tree, packName, { kept });
        return true;
    });
}

void DownloadRecord::forgetKeptFile (const juce::String& packName, const KeptFile& kept)
{
    // As with noteKeptFile, the tree is saved whether or not anything was removed.
    update ([&] (juce::XmlElement& tree) {
        forgetKeptFiles (tree, packName, { kept });
        return true;
    });
}
