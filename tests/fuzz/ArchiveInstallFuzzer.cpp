#include <algorithm>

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
    /** Each item counts once, however often it is recorded (again without its copy). */
    bool recordInstalledItem (const InstallItem& item, const SecondCopy&) override
    {
        recorded.addIfNotAlreadyThere (item.name);
        count = recorded.size();
        return true;
    }
    void forgetInstalledItem (const InstallItem& item) override
    {
        recorded.removeString (item.name);
        count = recorded.size();
    }

    /** Written by the download thread only. */
    juce::StringArray recorded;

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
// nothing is left in staging, a refused archive leaves the previous install as it was,
// and the student's file that stood in the item's place is kept beside, never lost.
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
    juce::Array<juce::File> keptUserFiles;
    {
        const WriteGuard guard (root);
        Downloader downloader (installed, { folders, server->getRootAddress(), {} });
        downloader.setWorkList ({ item });
        downloader.startDownload();

        if (! downloader.waitForThreadToExit (60000))
            __builtin_trap();

        keptUserFiles = downloader.getKeptUserFiles();
    }

    for (const auto& base : folders.getBases())
        if (getStagingFolder (base).exists())
            __builtin_trap();

    auto isInstalledPart = [] (const juce::File& file, const juce::File& installedItem) {
        return installedItem != juce::File() && (file == installedItem || isStrictlyInside (file, installedItem));
    };

    auto isKeptUserFile = [&] (const juce::File& file) {
        return std::any_of (keptUserFiles.begin(), keptUserFiles.end(),
                            [&] (const juce::File& kept) { return isInstalledPart (file, kept); });
    };

    // The student's file in the item's place is never lost: untouched when the archive is refused,
    // else kept beside the new item under a "(your own)" name.
    if (previous != juce::File() && ! previous.existsAsFile())
    {
        if (installed.count.load() == 0)
            __builtin_trap();

        const auto keptPrevious = std::any_of (keptUserFiles.begin(), keptUserFiles.end(), [] (const juce::File& kept) {
            return kept.getChildFile ("previous.txt").existsAsFile();
        });

        if (! keptPrevious)
            __builtin_trap();
    }

    for (const auto& path : listEverything (root))
    {
        const juce::File file (path);
        if (! folders.getBases().contains (file) && file != folders.library.getChildFile (item.path)
            && ! isInstalledPart (file, destination) && ! isInstalledPart (file, copy) && ! isKeptUserFile (file))
            __builtin_trap();
    }

    return 0;
}
