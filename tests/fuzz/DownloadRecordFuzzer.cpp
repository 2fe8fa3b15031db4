#include "FuzzSupport.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/PackUpdate.h"

#ifndef VORNIX_FUZZ_PACK
 #error "VORNIX_FUZZ_PACK names a pack of the lesson-pack list"
#endif

namespace
{
/** Files no record may reach: beside the install folders and in one whose name starts like one. */
juce::Array<juce::File> plantOutsideFiles (const juce::File& root)
{
    juce::Array<juce::File> files { root.getChildFile ("keep.txt"), root.getChildFile ("Library-other/keep.txt") };

    for (const auto& file : files)
        file.create();

    return files;
}

/** Puts an installed item of the list's pack on disk, as an earlier download would have. */
void plantInstalledItem (const InstallFolders& folders)
{
    folders.library.getChildFile ("Challenges/Low End/Index.xml").create();
}
} // namespace

// The download record as the download window works on it: read (or set aside), each
// pack checked against the disk, updates begun and ended, packs removed, the update journals
// of a start finished, and the file read again. Removing deletes from disk by what the record names: nothing outside the
// install folders may go, nor the folders themselves, and what was saved reads back.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();

    static const auto listedPack = readShippedXml (VORNIX_FUZZ_PACK);

    const auto root = getScratchFolder().getChildFile ("record");
    root.deleteRecursively();
    const auto folders = makeInstallFolders (root);
    const auto outside = plantOutsideFiles (root);
    plantInstalledItem (folders);

    const auto file = root.getChildFile (DownloadRecord::kFileName);
    writeInput (file, data, size);

    {
        DownloadRecord record (file);
        const auto tree = record.copyTree();

        // Every pack the record knows is also offered as the server lists it now, and once
        // as a pack the server no longer lists anything of.
        juce::OwnedArray<juce::XmlElement> packs;
        packs.add (new juce::XmlElement (*listedPack));

        for (auto* item : tree->getChildWithTagNameIterator ("item"))
        {
            packs.add (new juce::XmlElement (*item));
            packs.add (new juce::XmlElement ("item"))->setAttribute ("name", item->getStringAttribute ("name"));
        }

        for (auto* pack : packs)
        {
            const auto name = pack->getStringAttribute ("name");
            record.checkInstalledState (*pack, folders);
            record.getRowState (*pack);

            if (! std::isfinite (record.getInstalledSizeMB (*pack)))
                __builtin_trap();

            // An update begun, its list and sizes read, put in place when nothing is left to
            // fetch, and given up.
            PackUpdate update (record, name, folders);
            update.begin (*pack);
            update.makeWorkList (*pack);
            if (! std::isfinite (update.getReadySizeMB (*pack)))
                __builtin_trap();
            if (update.isReadyToSwap (*pack))
                update.swapIn (*pack);
            update.giveUp();
        }

        for (auto* pack : packs)
            PackUpdate (record, pack->getStringAttribute ("name"), folders).removePack();
    }

    // A start of the program after a kill: whatever journal the record holds is finished or
    // undone within the install folders, on a record read afresh.
    {
        writeInput (file, data, size);
        plantInstalledItem (folders);
        DownloadRecord record (file);
        PackUpdate::finishInterruptedUpdates (record, folders);
    }

    for (const auto& base : folders.getBases())
        if (! base.isDirectory())
            __builtin_trap();

    for (const auto& kept : outside)
        if (! kept.existsAsFile())
            __builtin_trap();

    // What the record saved must load as it is, not be set aside as unreadable.
    const auto setAside = root.getNumberOfChildFiles (juce::File::findFiles, "*.unreadable*");
    DownloadRecord again (file);

    if (! again.isFileUsable() || root.getNumberOfChildFiles (juce::File::findFiles, "*.unreadable*") != setAside)
        __builtin_trap();

    return 0;
}
