#include "online/packs/WrittenFiles.h"

#include "online/packs/InstallFolders.h"
#include "platform/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <zlib.h>

namespace
{
constexpr const char* kFileTag = "file";
constexpr const char* kFolderTag = "folder";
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

bool isRowOfItem (const juce::String& path, const juce::String& installedName)
{
    return isPathWithinItem (path) && installedName.isNotEmpty()
           && (path == installedName || path.startsWith (installedName + "/"));
}

/** A list as the sorting looks things up in it: each listed file by its path, and each folder
    that is the pack's (listed, or holding a listed row). */
struct ListIndex
{
    std::unordered_map<juce::String, const WrittenFile*> files;
    std::unordered_set<juce::String> folders;

    explicit ListIndex (const juce::Array<WrittenFile>& list)
    {
        files.reserve ((size_t) list.size());
        for (const auto& written : list)
        {
            if (written.isFolder)
                folders.insert (written.path);
            else
                files.emplace (written.path, &written);
            // Every folder on the way is the pack's; once one is known, so are those above it.
            for (auto slash = written.path.lastIndexOfChar ('/'); slash > 0;
                 slash = written.path.substring (0, slash).lastIndexOfChar ('/'))
                if (! folders.insert (written.path.substring (0, slash)).second)
                    break;
        }
    }
};

constexpr size_t kCrcBufferBytes = 64 * 1024;

/** Whether the plain file at `path` (never a link) holds `written.size` bytes whose CRC-32 is
    `written.crc`: one open, one status and the reads, as this runs for every file of an item. A
    pipe or device is opened without waiting and refused by its status. */
bool holdsAsWritten (const char* path, const WrittenFile& written, std::vector<char>& buffer)
{
    const int fd = ::open (path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    bool matches = ::fstat (fd, &status) == 0 && S_ISREG (status.st_mode) && status.st_size == written.size;
    auto crc = crc32 (0, Z_NULL, 0);
    while (matches)
    {
        const auto got = ::read (fd, buffer.data(), buffer.size());
        if (got < 0)
            matches = false;
        if (got <= 0)
            break;
        crc = crc32 (crc, reinterpret_cast<const Bytef*> (buffer.data()), (uInt) got);
    }
    ::close (fd);
    return matches && (juce::uint32) crc == written.crc;
}

/** Walks what stands at an item, folder by folder, judging each entry by the list once: a listed
    folder is entered, any other folder is the student's whole and is not entered.

    A name that is not UTF-8 is never the pack's (the pack's names are), and no record or journal
    row, both text, can name it: a move of it by a row would move another name or none. So the
    folder that holds it is the student's whole, and is kept beside by renaming that folder, which
    carries the name with its own bytes. A folder whose listing fails is the student's whole too:
    nothing says what it holds is the pack's. The quick search for a pack's file passes over such
    names, and takes a folder of the pack's that it cannot list for one that may hold its files. */
class ItemSorter
{
public:
    ItemSorter (const juce::Array<WrittenFile>& list, bool stopAtFirstPacksFile)
        : index (list), stopsAtFirstPacksFile (stopAtFirstPacksFile)
    {
    }

    ItemContents sort (const juce::File& item)
    {
        if (item.isSymbolicLink() || ! item.isDirectory())
        {
            if (item.exists() || item.isSymbolicLink())
                judgeFile (item, item.getFileName());
        }
        else
        {
            // The item's own folder is the pack's, even when the archive gave it no file.
            enterFolder (item, item.getFileName());
        }
        return std::move (contents);
    }

    /** Whether a folder of the pack's could not be listed whole. */
    bool metUnreadFolder() const { return unreadFolderMet; }

private:
    void judgeFile (const juce::File& file, const juce::String& path)
    {
        const auto found = index.files.find (path);
        if (found != index.files.end() && holdsAsWritten (file.getFullPathName().toRawUTF8(), *found->second, buffer))
            contents.packsFiles.add (file);
        else
            contents.studentsEntries.add (file);
    }

    void enterFolder (const juce::File& folder, const juce::String& path)
    {
        const auto listing = listFolder (folder);
        if (! stopsAtFirstPacksFile && ! (listing.isWhole && listing.namesAreAllUtf8()))
        {
            contents.studentsEntries.add (folder);
            return;
        }
        unreadFolderMet = unreadFolderMet || ! listing.isWhole;

        const auto folderPath = folder.getFullPathName() + "/";
        for (const auto& entry : listing.entries)
        {
            if (stopsAtFirstPacksFile && ! contents.packsFiles.isEmpty())
                return;
            if (! entry.isUtf8())
                continue;
            const auto name = entry.getText();
            // Made without the framework's reading of the name, which takes a leading "~" for home.
            const auto file = juce::File::createFileWithoutCheckingPath (folderPath + name);
            const auto entryPath = path + "/" + name;
            if (! entry.isFolder())
                judgeFile (file, entryPath);
            else if (index.folders.count (entryPath) > 0)
                enterFolder (file, entryPath);
            else
                contents.studentsEntries.add (file);
        }
    }

    const ListIndex index;
    const bool stopsAtFirstPacksFile;
    bool unreadFolderMet = false;
    std::vector<char> buffer = std::vector<char> (kCrcBufferBytes);
    ItemContents contents;
};
} // namespace

void writeFileList (juce::XmlElement& entry, const juce::Array<WrittenFile>& files)
{
    entry.deleteAllChildElementsWithTagName (kFileTag);
    entry.deleteAllChildElementsWithTagName (kFolderTag);
    entry.setAttribute (kListedAttribute, "true");
    // Each row added at the front, the last first: adding at the end walks every row before it,
    // and an item may list tens of thousands of files.
    for (int i = files.size(); --i >= 0;)
    {
        const auto& written = files.getReference (i);
        auto row = std::make_unique<juce::XmlElement> (written.isFolder ? kFolderTag : kFileTag);
        row->setAttribute ("path", written.path);
        if (! written.isFolder)
        {
            row->setAttribute ("size", juce::String (written.size));
            row->setAttribute ("crc", juce::String::toHexString ((juce::int64) written.crc));
        }
        entry.prependChildElement (row.release());
    }
}

std::optional<juce::Array<WrittenFile>> readFileList (const juce::XmlElement& entry)
{
    if (! entry.getBoolAttribute (kListedAttribute))
        return std::nullopt;

    // A row that could lead out of the item is ignored alone: the rest of the list still tells
    // what the pack wrote, and an item without a list would be judged by where it lies.
    // Every row starts with the name the item stands under in its place.
    const auto installedName = makeInstalledName (entry.getStringAttribute ("name"), entry.getStringAttribute ("fileExtension"));
    juce::Array<WrittenFile> files;
    for (auto* row : entry.getChildIterator())
    {
        const bool isFolder = row->hasTagName (kFolderTag);
        if (! isFolder && ! row->hasTagName (kFileTag))
            continue;
        WrittenFile written;
        written.path = row->getStringAttribute ("path");
        written.isFolder = isFolder;
        if (! isFolder)
        {
            written.size = row->getStringAttribute ("size").getLargeIntValue();
            written.crc = (juce::uint32) row->getStringAttribute ("crc").getHexValue64();
        }
        if (isRowOfItem (written.path, installedName))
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

ItemContents sortItemContents (const juce::File& item, const juce::Array<WrittenFile>& files)
{
    return ItemSorter (files, false).sort (item);
}

bool holdsAPacksFile (const juce::File& item, const juce::Array<WrittenFile>& files)
{
    ItemSorter sorter (files, true);
    return ! sorter.sort (item).packsFiles.isEmpty() || sorter.metUnreadFolder();
}
