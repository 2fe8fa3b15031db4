#include "online/packs/WrittenFiles.h"

#include "online/packs/InstallFolders.h"

#include <algorithm>
#include <map>
#include <zlib.h>

namespace
{
constexpr const char* kFileTag = "file";
constexpr const char* kListedAttribute = "filesListed";

/** A path of parts joined by "/", none of them empty, "." or "..", and no backslash. */
bool isPathWithinItem (const juce::String& path)
{
    if (path.isEmpty() || path.containsChar ('\\'))
        return false;
    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    return true;
}

juce::String relativePathOf (const juce::File& entry, const juce::File& item)
{
    if (entry == item)
        return item.getFileName();
    return item.getFileName() + "/" + entry.getRelativePathFrom (item).replaceCharacter ('\\', '/');
}

/** Every folder `path` lies in, below and including its first part. */
void addFoldersOf (const juce::String& path, juce::StringArray& folders)
{
    for (auto slash = path.lastIndexOfChar ('/'); slash > 0; slash = path.substring (0, slash).lastIndexOfChar ('/'))
        folders.addIfNotAlreadyThere (path.substring (0, slash));
}
} // namespace

void writeFileList (juce::XmlElement& entry, const juce::Array<WrittenFile>& files)
{
    entry.deleteAllChildElementsWithTagName (kFileTag);
    entry.setAttribute (kListedAttribute, "true");
    for (const auto& written : files)
    {
        auto* file = entry.createNewChildElement (kFileTag);
        file->setAttribute ("path", written.path);
        file->setAttribute ("size", juce::String (written.size));
        file->setAttribute ("crc", juce::String::toHexString ((juce::int64) written.crc));
    }
}

std::optional<juce::Array<WrittenFile>> readFileList (const juce::XmlElement& entry)
{
    if (! entry.getBoolAttribute (kListedAttribute))
        return std::nullopt;

    juce::Array<WrittenFile> files;
    for (auto* file : entry.getChildWithTagNameIterator (kFileTag))
    {
        WrittenFile written;
        written.path = file->getStringAttribute ("path");
        written.size = file->getStringAttribute ("size").getLargeIntValue();
        written.crc = (juce::uint32) file->getStringAttribute ("crc").getHexValue64();
        if (! isPathWithinItem (written.path))
            return std::nullopt;
        files.add (written);
    }
    return files;
}

std::optional<juce::uint32> readCrc32 (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return std::nullopt;

    juce::HeapBlock<char> buffer (64 * 1024);
    auto crc = crc32 (0, Z_NULL, 0);
    for (;;)
    {
        const auto got = in.read (buffer, 64 * 1024);
        if (got <= 0)
            break;
        crc = crc32 (crc, reinterpret_cast<const Bytef*> (buffer.get()), (uInt) got);
    }
    if (in.getStatus().failed())
        return std::nullopt;
    return (juce::uint32) crc;
}

bool isAsWritten (const juce::File& file, const WrittenFile& written)
{
    if (file.isSymbolicLink() || ! file.existsAsFile() || file.getSize() != written.size)
        return false;
    const auto crc = readCrc32 (file);
    return crc.has_value() && *crc == written.crc;
}

ItemContents sortItemContents (const juce::File& item, const juce::Array<WrittenFile>& files)
{
    std::map<juce::String, const WrittenFile*> listed;
    juce::StringArray packsFolders;
    for (const auto& written : files)
    {
        listed[written.path] = &written;
        addFoldersOf (written.path, packsFolders);
    }

    ItemContents contents;
    auto judge = [&] (const juce::File& entry, bool isFolder) {
        const auto path = relativePathOf (entry, item);
        if (isFolder)
        {
            if (! packsFolders.contains (path))
                contents.studentsEntries.add (entry);
            return;
        }
        const auto found = listed.find (path);
        if (found != listed.end() && isAsWritten (entry, *found->second))
            contents.packsFiles.add (entry);
        else
            contents.studentsEntries.add (entry);
    };

    if (item.isSymbolicLink() || ! item.isDirectory())
    {
        if (item.isSymbolicLink() || item.exists())
            judge (item, false);
        return contents;
    }

    // The item's own folder is the pack's, even when the archive gave it no file.
    packsFolders.addIfNotAlreadyThere (item.getFileName());
    judge (item, true);
    for (const auto& entry : juce::RangedDirectoryIterator (item, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto file = entry.getFile();
        // A folder the student made is named once, with what it holds.
        const bool insideStudentsFolder = std::any_of (contents.studentsEntries.begin(), contents.studentsEntries.end(),
                                                       [&file] (const juce::File& named) { return file.isAChildOf (named); });
        if (! insideStudentsFolder)
            judge (file, entry.isDirectory() && ! file.isSymbolicLink());
    }
    return contents;
}

void deletePacksFiles (const juce::File& item, const ItemContents& contents)
{
    juce::Array<juce::File> folders;
    for (const auto& file : contents.packsFiles)
    {
        file.deleteFile();
        for (auto folder = file.getParentDirectory(); folder == item || folder.isAChildOf (item);
             folder = folder.getParentDirectory())
            folders.addIfNotAlreadyThere (folder);
    }
    folders.addIfNotAlreadyThere (item);
    removeEmptyFolders (folders);
}
