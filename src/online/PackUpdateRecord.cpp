/*
 * Helpers for reading and changing one pack's entries in the download record's XML. Pending
 * updates are found by their "pack" attribute, and recorded items are keyed by a text built from
 * their group's dir and path and their own attributes, so that record entries and InstallItem
 * values can be compared. changePackRecord wraps a change so that a failed save restores the
 * pack's item and update in the in-memory tree. removeUpdateFolders deletes a pack's staging
 * folders in each install base.
 */
#include "online/PackUpdateRecord.h"

namespace packUpdateRecord
{
// Returns the first matching element, or null when none exists.
juce::XmlElement* findPendingUpdate (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* update : root.getChildWithTagNameIterator (kPendingUpdateTag))
        if (update->getStringAttribute ("pack") == packName)
            return update;
    return nullptr;
}

// Both overloads join the same six fields in the same order with "\n", so an item read from the
// record and an InstallItem give equal keys.
juce::String makeItemVersionKey (const juce::String& dir, const juce::String& path, const juce::XmlElement& element)
{
    juce::StringArray parts { dir, path };
    for (const auto* attribute : { "name", "url", "makeDir", "fileExtension" })
        parts.add (element.getStringAttribute (attribute));
    return parts.joinIntoString ("\n");
}

juce::String makeItemVersionKey (const InstallItem& item)
{
    return juce::StringArray { item.dir, item.path, item.name, item.url, item.makeDir, item.fileExtension }
        .joinIntoString ("\n");
}

// Each child of the item is a group carrying dir and path, and each of its children is one
// recorded item. A null item gives an empty map. Two entries with the same key keep the later one.
std::map<juce::String, RecordedItem> keyRecordedItems (const juce::XmlElement* item)
{
    std::map<juce::String, RecordedItem> keyed;
    if (item != nullptr)
        for (auto* group : item->getChildIterator())
        {
            const auto dir = group->getStringAttribute ("dir");
            const auto path = group->getStringAttribute ("path");
            for (auto* recorded : group->getChildIterator())
                keyed[makeItemVersionKey (dir, path, *recorded)] = { recorded, dir, path };
        }
    return keyed;
}

bool changePackRecord (DownloadRecord& record, const juce::String& packName,
                       const std::function<bool (juce::XmlElement&)>& change)
{
    // The pack's item and update are copied before the change, so they can be put back if the save
    // fails.
    std::unique_ptr<juce::XmlElement> itemBefore, updateBefore;
    const bool saved = record.update ([&] (juce::XmlElement& root) {
        if (const auto* item = findRecordItem (root, packName))
            itemBefore = std::make_unique<juce::XmlElement> (*item);
        if (const auto* update = findPendingUpdate (root, packName))
            updateBefore = std::make_unique<juce::XmlElement> (*update);
        return change (root);
    });
    // Whenever record.update returns false, the copies are restored. The restored elements are
    // appended at the end of root, so their position among root's children can change.
    if (saved)
        return true;

    // The file still says what it said: so does the tree again.
    record.update ([&] (juce::XmlElement& root) {
        for (auto* now : { findRecordItem (root, packName), findPendingUpdate (root, packName) })
            if (now != nullptr)
                root.removeChildElement (now, true);
        for (auto* before : { &itemBefore, &updateBefore })
            if (*before != nullptr)
                root.addChildElement (before->release());
        return false;
    });
    return false;
}

void removeUpdateFolders (const InstallFolders& folders, const juce::String& packName)
{
    for (const auto& base : folders.getBases())
    {
        // Bases with a fault for this pack, or a pack name that is not a safe install name, are
        // skipped so nothing outside the update folder is deleted.
        if (findUpdateFolderFault (base, packName).isNotEmpty() || ! isSafeInstallName (packName))
            continue;
        const auto root = getUpdateFolder (base);
        root.getChildFile (packName).deleteRecursively (false);
        root.deleteFile(); // only goes when empty
    }
}
} // namespace packUpdateRecord
