#include "FuzzSupport.h"
#include "LocalArchiveServer.h"
#include "WriteGuard.h"
#include "online/packs/ArchiveDirectory.h"
#include "online/packs/Downloader.h"

namespace
{
class InstalledItems : public DownloaderOwner
{
public:
    void recordInstalledItem (const InstallItem&, const SecondCopy&) override { ++count; }

    std::atomic<int> count { 0 };
};

juce::String toString (const std::string& utf8)
{
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

/** The server names each item as it likes: the first top-level name in the archive's directory,
    decoded as the download thread decodes it (from the Unicode Path field, a code page, the folder
    attributes...), that the list would accept as an item name; else "Pack". */
juce::String chooseItemName (const std::vector<ArchiveDirectoryEntry>& entries)
{
    // A name that cannot be decoded is left to the downloader: a list is text and could not hold it.
    for (const auto& entry : entries)
    {
        if (const auto decoded = entry.decodeName(); decoded.has_value())
        {
            const auto name = toString (*decoded).upToFirstOccurrenceOf ("/", false, false);

            if (isSafeInstallName (name))
                return name;
        }
    }

    return "Pack";
}

/** Every entry name judged safe lies below the folder it unpacks into, whatever item it belongs
    to: the unpacker checks the one item it writes again, the judgement alone answers for the rest. */
void checkSafeNamesStayInside (const std::vector<ArchiveDirectoryEntry>& entries, const juce::File& folder)
{
    for (const auto& entry : entries)
        if (const auto decoded = entry.decodeName(); decoded.has_value() && isSafeArchiveEntryName (*decoded))
            requireStrictlyInside (folder.getChildFile (toString (*decoded)), folder);
}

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
// and moves it into place (and copies it to a second folder). Every entry name the
// download thread would call safe lies below its folder; while it runs, every file the
// process writes, moves or deletes must lie inside the install folders; afterwards
// nothing is left in staging, and a refused archive leaves the previous install as it was.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    static auto* server = new LocalArchiveServer();
    server->setArchive (data, size);

    const auto root = getScratchFolder().getChildFile ("archive");
    root.deleteRecursively();
    const auto folders = makeInstallFolders (root);

    juce::MemoryInputStream stream (data, size, false);
    const auto entries = ArchiveDirectory::read (stream).entries;
    checkSafeNamesStayInside (entries, root);

    InstallItem item;
    item.name = chooseItemName (entries);
    item.url = server->getRootAddress() + juce::String (LocalArchiveServer::kArchivePath).substring (1);
    item.dir = "library";
    item.path = "Packs";
    item.copyTo = "documents";
    item.size = kSizeAllowance;

    const auto destination = folders.locateItem (item.dir, item.path, {}, item.getInstalledName());
    const auto copy = folders.locateItem (item.copyTo, {}, {}, item.getInstalledName());
    const auto previous = destination != juce::File() ? destination.getChildFile ("previous.txt") : juce::File();

    if (previous != juce::File())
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

    if (installed.count.load() == 0 && previous != juce::File() && ! previous.existsAsFile())
        __builtin_trap();

    auto isInstalledPart = [] (const juce::File& file, const juce::File& installedItem) {
        return installedItem != juce::File() && (file == installedItem || isStrictlyInside (file, installedItem));
    };

    for (const auto& path : listEverything (root))
    {
        const juce::File file (path);
        if (! folders.getBases().contains (file) && file != folders.library.getChildFile (item.path)
            && ! isInstalledPart (file, destination) && ! isInstalledPart (file, copy))
            __builtin_trap();
    }

    return 0;
}
