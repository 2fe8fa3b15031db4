/*
 * Lets a test mark packs as installed in a Resources folder's download record. One function
 * records every install item of a given pack-list entry; the other builds a one-item entry for
 * each name and passes it to the first. Success is checked both on the record object and on a
 * fresh record read back from the same file.
 */
#include "support/PackRecord.h"

#include "online/packs/DownloadRecord.h"
#include "online/packs/PackList.h"

bool recordPackInstalled (const juce::File& resources, const juce::XmlElement& pack)
{
    DownloadRecord record (resources.getChildFile (DownloadRecord::kFileName));
    // When the record file cannot be used, nothing is recorded and the pack counts as not
    // recorded.
    if (! record.isFileUsable())
        return false;

    // As the download window's row leaves it when it shows the pack, before its download.
    const auto packName = pack.getStringAttribute ("name");
    record.checkInstalledState (pack, InstallFolders { resources, {}, {} });
    for (const auto& item : makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; }))
        record.recordInstalledItem (packName, item);
    // The second DownloadRecord, opened from the same file, confirms the item reached the file and
    // not only the object in memory.
    return record.hasItem (packName) && DownloadRecord (record.getFile()).hasItem (packName);
}

bool recordPacksInstalled (const juce::File& resources, const juce::StringArray& packNames)
{
    for (const auto& packName : packNames)
    {
        juce::XmlElement pack ("item");
        pack.setAttribute ("name", packName);
        pack.setAttribute ("displayName", packName);
        pack.setAttribute ("version", 100);
        auto* group = pack.createNewChildElement ("installGroup");
        group->setAttribute ("dir", "library");
        group->setAttribute ("path", "Challenges");
        auto* item = group->createNewChildElement ("installItem");
        item->setAttribute ("name", packName);
        item->setAttribute ("url", "https://packs.vornix.example/" + juce::URL::addEscapeChars (packName, false) + ".zip");
        item->setAttribute ("size", "0.01");
        // Stops at the first pack that cannot be recorded; packs recorded before it stay in the
        // record.
        if (! recordPackInstalled (resources, pack))
            return false;
    }
    return true;
}
