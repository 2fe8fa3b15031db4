#include "FuzzSupport.h"
#include "online/packs/DownloadRecord.h"
#include "online/PackListRequest.h"

// The pack list as the service's reply reaches the program: read, checked for the
// start-up notice against a download record, and every downloadable pack made into
// the work list of its row. Server text never chooses where we write: every item a
// row would install (and copy) lies inside the install folder its group names.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto list = readPackList (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size));

    if (list == nullptr)
        return 0;

    const auto root = getScratchFolder().getChildFile ("packs");
    root.deleteRecursively();
    const auto folders = makeInstallFolders (root);

    DownloadRecord record (root.getChildFile (DownloadRecord::kFileName));
    record.update ([] (juce::XmlElement& tree) {
        tree.createNewChildElement ("NewPackTracker");
        return true;
    });
    chooseNewPackNotice (*list, record);
    chooseNewPackNotice (*list, record);

    for (const auto* pack : getDownloadablePacks (*list))
    {
        if (! std::isfinite (getTotalSizeMB (*pack)))
            __builtin_trap();

        record.getRowState (*pack);
        record.copyPackToRecord (*pack);

        for (const auto& item : makeInstallItems (*pack, [&] (auto& dir, auto& path, auto& name) {
                 return record.isItemRecorded (pack->getStringAttribute ("name"), dir, path, name);
             }))
        {
            const auto installed = folders.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
            requireStrictlyInside (installed, folders.resolve (item.dir));

            if (item.copyTo.isNotEmpty())
                requireStrictlyInside (folders.locateItem (item.copyTo, {}, {}, item.getInstalledName()),
                                       folders.resolve (item.copyTo));
        }
    }

    return 0;
}
