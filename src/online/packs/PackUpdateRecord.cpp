#include "online/packs/PackUpdateRecord.h"

#include "platform/SafeFileWriter.h"

namespace packUpdateRecord
{
juce::XmlElement* findPendingUpdate (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* update : root.getChildWithTagNameIterator (kPendingUpdateTag))
        if (update->getStringAttribute ("pack") == packName)
            return update;
    return nullptr;
}

juce::XmlElement* findOldVersionToDrop (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* toDrop : root.getChildWithTagNameIterator (kOldVersionToDropTag))
        if (toDrop->getStringAttribute ("pack") == packName)
            return toDrop;
    return nullptr;
}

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
    std::unique_ptr<juce::XmlElement> itemBefore, updateBefore;
    const bool saved = record.update ([&] (juce::XmlElement& root) {
        if (const auto* item = findRecordItem (root, packName))
            itemBefore = std::make_unique<juce::XmlElement> (*item);
        if (const auto* update = findPendingUpdate (root, packName))
            updateBefore = std::make_unique<juce::XmlElement> (*update);
        return change (root);
    });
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

namespace
{
/** Moves each entry of `area`, which mirrors `place`, back into `place` where nothing stands in
    its way, looking into the folders that stand; what cannot go back stays. */
void putBack (const juce::File& area, const juce::File& place)
{
    for (const auto& entry : area.findChildFiles (juce::File::findFilesAndDirectories, false))
    {
        const auto target = place.getChildFile (entry.getFileName());
        if (! standsThere (target))
            renameWithoutReplacing (entry, target);
        else if (entry.isDirectory() && ! entry.isSymbolicLink() && target.isDirectory() && ! target.isSymbolicLink())
            putBack (entry, target);
    }
    area.deleteFile(); // only goes when empty
}
} // namespace

void removeUpdateArea (const juce::File& packFolder, const juce::File& base, OldVersion oldVersion)
{
    if (findStagingFolderFault (packFolder).isNotEmpty())
    {
        packFolder.deleteFile(); // a link itself, never what it leads to
        return;
    }
    for (const auto& area : packFolder.findChildFiles (juce::File::findFilesAndDirectories, false))
    {
        const bool holdsOldVersion = area.getFileName() == kOldArea || area.getFileName() == kOldCopiesArea;
        if (holdsOldVersion && oldVersion == OldVersion::keptUnlessBack && findStagingFolderFault (area).isEmpty())
            putBack (area, base);
        else
            area.deleteRecursively (false);
    }
    packFolder.deleteFile(); // only goes when empty
}

void removeUpdateFolders (const InstallFolders& folders, const juce::String& packName, OldVersion oldVersion)
{
    for (const auto& base : folders.getBases())
    {
        if (findUpdateFolderFault (base, packName).isNotEmpty() || ! isSafeInstallName (packName))
            continue;
        const auto root = getUpdateFolder (base);
        removeUpdateArea (root.getChildFile (packName), base, oldVersion);
        root.deleteFile(); // only goes when empty
    }
}
} // namespace packUpdateRecord
