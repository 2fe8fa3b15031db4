#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/Downloader.h"
#include "online/packs/WrittenFiles.h"
#include "platform/TreeRemoval.h"
#include "support/LocalWebService.h"

#include <gtest/gtest.h>

/*  Install folders, a download record and a pack list in a temporary folder,
    with archives served by the local web service.
*/
class PackFixture
{
public:
    PackFixture()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("vornix-online-" + juce::Uuid().toString()))
    {
        folders.library = root.getChildFile ("Resources");
        folders.documents = root.getChildFile ("Documents");
        folders.presets = root.getChildFile ("Presets");
        for (const auto& folder : folders.getBases())
            folder.createDirectory();
        outside = root.getChildFile ("Outside");
        outside.createDirectory();
    }

    ~PackFixture() { deleteTree (root); }

    juce::File getRecordFile() const { return folders.library.getChildFile (DownloadRecord::kFileName); }

    /** A pack element: `groups` holds (dir, path, items) where items are XML text of install items. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        return juce::parseXML (text);
    }

    /** Every file and folder under the fixture's root, relative to it, sorted. */
    juce::StringArray listTree() const
    {
        juce::StringArray paths;
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getRelativePathFrom (root));
        paths.sort (false);
        return paths;
    }

    juce::File root;
    juce::File outside;
    InstallFolders folders;
    LocalWebService service;
};

/** Every file and folder below `folder` by its path relative to it, each file with its bytes in
    hex, sorted: two trees describe alike when they hold the same names and the same bytes. */
inline juce::StringArray describeTree (const juce::File& folder)
{
    juce::StringArray lines;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        auto line = entry.getFile().getRelativePathFrom (folder);
        if (! entry.isDirectory())
        {
            juce::MemoryBlock bytes;
            entry.getFile().loadFileAsData (bytes);
            line << " = " << juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
        }
        lines.add (line);
    }
    lines.sort (false);
    return lines;
}

/** The files at an item's place as the pack that wrote them lists them. */
inline juce::Array<WrittenFile> listFilesAsWritten (const juce::File& item)
{
    juce::Array<WrittenFile> files;
    auto add = [&files] (const juce::File& file, const juce::String& path) {
        files.add ({ path, file.getSize(), readCrc32 (file).value_or (0) });
    };
    if (item.existsAsFile())
        add (item, item.getFileName());
    else
        for (const auto& entry : juce::RangedDirectoryIterator (item, true, "*", juce::File::findFiles))
            add (entry.getFile(), item.getFileName() + "/" + entry.getFile().getRelativePathFrom (item));
    return files;
}

/** Records installed items into a DownloadRecord, as a pack row does. */
class RecordingOwner : public DownloaderOwner
{
public:
    RecordingOwner (DownloadRecord& recordToUse, const juce::String& pack) : record (recordToUse), packName (pack) {}

    bool recordInstalledItem (const InstallItem& item, const SecondCopy& copy) override
    {
        return record.recordInstalledItem (packName, item, copy);
    }

    void forgetInstalledItem (const InstallItem& item) override { record.forgetInstalledItem (packName, item); }

    void noteKeptFile (const KeptFile& kept) override { record.noteKeptFile (packName, kept); }
    void forgetKeptFile (const KeptFile& kept) override { record.forgetKeptFile (packName, kept); }

    DownloadRecord& record;
    juce::String packName;
};

/** Waits (without a message loop) until `condition` holds, at most `timeoutMs`. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

/** Runs the downloader to its end (at most `timeoutMs`). */
inline bool runToEnd (Downloader& downloader, int timeoutMs = 30000)
{
    downloader.startDownload();
    const auto start = juce::Time::getMillisecondCounter();
    while (downloader.isThreadRunning() && juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs)
        juce::Thread::sleep (10);
    return ! downloader.isThreadRunning();
}
