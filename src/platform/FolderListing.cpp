/*
 * Reads folders by the raw bytes of their names through POSIX calls, and turns a name or path into
 * a juce::File only when it is valid UTF-8. readFolderEntries is the one reader. listFolder opens
 * a folder by its path and hands it to that reader. visitTree walks a whole tree with an explicit
 * stack, opens each inner folder without following links, and passes each entry's lstat status to
 * its visitor. Both report whether every read reached its end: listFolder through isWhole,
 * visitTree through its return value.
 */
#include "platform/FolderListing.h"

#include "platform/TextEncodings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Kind from a full stat mode, used when the listing gives no type or when a link is followed.
EntryKind kindOf (mode_t mode)
{
    if (S_ISDIR (mode))
        return EntryKind::folder;
    if (S_ISREG (mode))
        return EntryKind::file;
    if (S_ISLNK (mode))
        return EntryKind::link;
    return EntryKind::other;
}

// Kind from the listing's own type byte, which some file systems leave as DT_UNKNOWN.
EntryKind kindOf (unsigned char type)
{
    switch (type)
    {
        case DT_DIR: return EntryKind::folder;
        case DT_REG: return EntryKind::file;
        case DT_LNK: return EntryKind::link;
        default:     return EntryKind::other;
    }
}
} // namespace

DiskPath::DiskPath (const juce::File& file) : bytes (file.getFullPathName().toStdString())
{
}

DiskPath DiskPath::fromBytes (std::string pathBytes)
{
    DiskPath path;
    path.bytes = std::move (pathBytes);
    return path;
}

DiskPath DiskPath::getChild (const std::string& name) const
{
    // Adds a slash only when one is missing: "/" with "a" gives "/a", "/x" with "a" gives "/x/a",
    // and an empty path with "a" gives "/a".
    return fromBytes (bytes + (! bytes.empty() && bytes.back() == '/' ? "" : "/") + name);
}

bool DiskPath::isUtf8() const
{
    return isValidUtf8 (bytes);
}

juce::String DiskPath::getText() const
{
    return readAsText (bytes);
}

juce::String DiskPath::getNameText() const
{
    const auto slash = bytes.find_last_of ('/');
    // With no slash the whole path is the name; a trailing slash gives an empty name.
    return readAsText (slash == std::string::npos ? bytes : bytes.substr (slash + 1));
}

juce::File DiskPath::toFile() const
{
    // Only absolute UTF-8 paths become a File; an empty, relative or non-UTF-8 path gives a null
    // File.
    if (bytes.empty() || bytes.front() != '/' || ! isUtf8())
        return {};
    // Made without the framework's reading of the path, which takes a leading "~" for home.
    return juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
}

bool DiskPath::existsAsFile() const
{
    struct stat status;
    // stat follows links, so a link to a regular file counts; an empty path counts as absent.
    return ! bytes.empty() && ::stat (bytes.c_str(), &status) == 0 && S_ISREG (status.st_mode);
}

bool FolderEntry::isUtf8() const
{
    return isValidUtf8 (name);
}

juce::String FolderEntry::getText() const
{
    return readAsText (name);
}

juce::File FolderEntry::locateIn (const juce::File& folder) const
{
    // A null folder or a non-UTF-8 name gives a null File; otherwise the name is joined to the
    // folder's text with a slash.
    if (folder == juce::File() || ! isUtf8())
        return {};
    return juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + "/"
                                                      + juce::String::fromUTF8 (name.data(), (int) name.size()));
}

bool FolderListing::namesAreAllUtf8() const
{
    for (const auto& entry : entries)
        if (! entry.isUtf8())
            return false;
    return true;
}

FolderListing readFolderEntries (DIR* listing)
{
    FolderListing read;
    for (;;)
    {
        // readdir answers nothing both at the end and on a failure; only errno tells them apart.
        errno = 0;
        const auto* entry = ::readdir (listing);
        if (entry == nullptr)
        {
            // errno still at zero means the end was reached; anything else marks the listing
            // partial, and it keeps the entries read so far.
            read.isWhole = errno == 0;
            break;
        }
        const std::string name (entry->d_name);
        if (name == "." || name == "..")
            continue;
        auto kind = kindOf (entry->d_type);
        // Where the file system gives no type, the entry is looked up with lstat relative to the
        // open folder; if the lookup fails, for example because the entry was removed meanwhile,
        // the kind is other.
        if (entry->d_type == DT_UNKNOWN)
        {
            struct stat status {};
            kind = ::fstatat (::dirfd (listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
                       ? kindOf (status.st_mode)
                       : EntryKind::other;
        }
        read.entries.push_back ({ name, kind });
    }
    return read;
}

FolderListing listFolder (const DiskPath& folder)
{
    // An empty path or a failed open gives a default listing, whose isWhole is false.
    DIR* listing = folder.isEmpty() ? nullptr : ::opendir (folder.getRawPath());
    if (listing == nullptr)
        return {};
    auto read = readFolderEntries (listing);
    ::closedir (listing);
    return read;
}

FolderListing listFolder (const juce::File& folder)
{
    // A null File is treated like an empty path.
    return folder == juce::File() ? FolderListing() : listFolder (DiskPath (folder));
}

EntryKind findKindFollowingLink (const DiskPath& folder, const FolderEntry& entry)
{
    // Only links are resolved; stat follows the whole chain, so a broken or looping link gives
    // other.
    if (entry.kind != EntryKind::link)
        return entry.kind;
    struct stat status {};
    if (::stat (folder.getChild (entry.name).getRawPath(), &status) != 0)
        return EntryKind::other;
    return kindOf (status.st_mode);
}

bool visitTree (const DiskPath& folder,
                const std::function<bool (const DiskPath& place, const FolderEntry& entry, const struct stat& status)>& visit)
{
    // One folder open at a time, and no recursion: a tree of any depth is walked (a path longer
    // than the system takes cannot be opened, and makes the walk not whole).
    std::vector<DiskPath> foldersToRead { folder };
    bool whole = true;
    while (! foldersToRead.empty())
    {
        // Taking from the back makes the vector a stack.
        const auto current = std::move (foldersToRead.back());
        foldersToRead.pop_back();

        // The starting folder may itself be a link and is followed. Every inner folder is opened
        // with O_NOFOLLOW, so one replaced by a link since its lstat fails to open instead of
        // being entered.
        const int descriptor = ::open (current.getRawPath(), O_RDONLY | O_DIRECTORY | O_CLOEXEC
                                                                 | (current == folder ? 0 : O_NOFOLLOW));
        DIR* listing = descriptor >= 0 ? ::fdopendir (descriptor) : nullptr;
        if (listing == nullptr)
        {
            // fdopendir failed, so the descriptor is still open and must be closed here.
            if (descriptor >= 0)
                ::close (descriptor);
            whole = false;
            continue;
        }
        const auto read = readFolderEntries (listing);
        whole = whole && read.isWhole;

        std::vector<DiskPath> inner;
        bool goOn = true;
        for (const auto& entry : read.entries)
        {
            struct stat status {};
            // An entry that vanished after the listing was read is skipped without marking the
            // walk partial.
            if (::fstatat (::dirfd (listing), entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const auto place = current.getChild (entry.name);
            // The visitor sees a folder before its contents are read.
            goOn = visit (place, entry, status);
            if (! goOn)
                break;
            // Only real folders are entered, because the status describes the entry itself and not
            // a link's target.
            if (S_ISDIR (status.st_mode))
                inner.push_back (place);
        }
        ::closedir (listing);
        // A stop from the visitor returns at once; the answer then covers only the folders read so
        // far.
        if (! goOn)
            return whole;
        // Depth first, in listing order.
        foldersToRead.insert (foldersToRead.end(), std::make_move_iterator (inner.rbegin()),
                              std::make_move_iterator (inner.rend()));
    }
    return whole;
}
