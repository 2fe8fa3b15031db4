#include "FuzzSupport.h"
#include "LocalArchiveServer.h"
#include "WriteGuard.h"
#include "online/Downloader.h"

namespace
{
class InstalledItems : public DownloaderOwner
{
public:
    void recordInstalledItem (const InstallItem&) override { ++count; }

    std::atomic<int> count { 0 };
};

/** Every file and folder below `root`, by path. */
juce::StringArray listEverything (const juce::File& root)
{
    juce::StringArray paths;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        paths.add (entry.getFile().getFullPathName());

    return paths;
}
} // namespace

// A lesson-pack archive as a download installs it: served by a web server on this
// machine to the real download thread, which fetches it, unpacks the item's own entry
// and moves it into place (and copies it to a second folder). While it runs, every
// file the process writes, moves or deletes must lie inside the install folders;
// afterwards nothing is left in staging, and a refused archive leaves the previous
// install as it was.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    static auto* server = new LocalArchiveServer();
    server->setArchive (data, size);

    const auto root = getScratchFolder().getChildFile ("archive");
    root.deleteRecursively();
    const auto folders = makeInstallFolders (root);

    InstallItem item;
    item.name = "Pack";
    item.url = server->getRootAddress() + juce::String (LocalArchiveServer::kArchivePath).substring (1);
    item.dir = "library";
    item.path = "Packs";
    item.copyTo = "documents";
    item.size = kSizeAllowance;

    const auto destination = folders.locateItem (item.dir, item.path, {}, item.getInstalledName());
    const auto copy = folders.locateItem (item.copyTo, {}, {}, item.getInstalledName());
    const auto previous = destination.getChildFile ("previous.txt");
    previous.create();

    InstalledItems installed;
    {
        const WriteGuard guard (root);
        Downloader downloader (installed, { folders, server->getRootAddress(), {} });
        downloader.setWorkList ({ item });
        downloader.startDownload();

        if (! downloader.waitForThreadToExit (60000))
            __builtin_trap();
    }

    for (const auto& base : folders.getBases())
        if (getStagingFolder (base).exists())
            __builtin_trap();

    if (installed.count.load() == 0 && ! previous.existsAsFile())
        __builtin_trap();

    for (const auto& path : listEverything (root))
    {
        const juce::File file (path);
        if (! folders.getBases().contains (file) && file != destination.getParentDirectory()
            && file != destination && ! isStrictlyInside (file, destination)
            && file != copy && ! isStrictlyInside (file, copy))
            __builtin_trap();
    }

    return 0;
}
