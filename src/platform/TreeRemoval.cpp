#include "platform/TreeRemoval.h"

#include "platform/FolderListing.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
/** Folders held open at once on the way down; deeper, the highest are closed and opened again
    through ".." on the way back up. Far below the open-file limit (1,024 in a desktop session),
    and deeper than any tree the program writes, which therefore never reopens one. */
constexpr size_t kMostFoldersHeldOpen = 32;

/** One folder on the way down: its entries, read whole, and where the work on them stands. */
struct Level
{
    /** The folder's listing while it is open as read; null once closed, or opened again. */
    DIR* stream = nullptr;
    /** The folder, open; -1 while it is closed to spare descriptors. */
    int descriptor = -1;
    /** Who it is, noted when it is closed, so that what ".." opens again is checked to be it. */
    dev_t device = 0;
    ino_t inode = 0;
    std::string nameInParent;
    FolderListing listing;
    size_t next = 0;
    bool emptied = true;
};

/** Takes over the folder open as `descriptor` and lists it whole. */
bool startLevel (int descriptor, Level& level)
{
    if (descriptor < 0)
        return false;
    level.stream = ::fdopendir (descriptor);
    if (level.stream == nullptr)
    {
        ::close (descriptor);
        return false;
    }
    level.descriptor = ::dirfd (level.stream);
    level.listing = readFolderEntries (level.stream);
    level.emptied = level.listing.isWhole;
    return true;
}

void closeLevel (Level& level)
{
    if (level.stream != nullptr)
        ::closedir (level.stream);
    else if (level.descriptor >= 0)
        ::close (level.descriptor);
    level.stream = nullptr;
    level.descriptor = -1;
}

/** Closes a folder on the way down, noting who it is. */
void setLevelAside (Level& level)
{
    struct stat status {};
    if (::fstat (level.descriptor, &status) == 0)
    {
        level.device = status.st_dev;
        level.inode = status.st_ino;
    }
    closeLevel (level);
}

/** Opens the closed `parent` again as the folder that holds the open `child`; false when that
    is no longer it (the tree was moved meanwhile): nothing more of it may be touched then. */
bool reopenParent (const Level& child, Level& parent)
{
    const int descriptor = ::openat (child.descriptor, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || ::fstat (descriptor, &status) != 0 || status.st_dev != parent.device
        || status.st_ino != parent.inode)
    {
        if (descriptor >= 0)
            ::close (descriptor);
        return false;
    }
    parent.descriptor = descriptor;
    return true;
}

/** Empties the folder open as `descriptor` (taken over), depth first and without recursion, never
    through a link. True when nothing is left in it. */
bool emptyFolder (int descriptor)
{
    std::vector<Level> levels (1);
    if (! startLevel (descriptor, levels.front()))
        return false;
    size_t lowestOpen = 0;

    for (;;)
    {
        auto& level = levels.back();
        if (level.next < level.listing.entries.size())
        {
            const auto& entry = level.listing.entries[level.next++];
            if (! entry.isFolder())
            {
                level.emptied = ::unlinkat (level.descriptor, entry.name.c_str(), 0) == 0 && level.emptied;
                continue;
            }
            Level inner;
            inner.nameInParent = entry.name;
            if (! startLevel (::openat (level.descriptor, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
                              inner))
            {
                level.emptied = false;
                continue;
            }
            levels.push_back (std::move (inner));
            if (levels.size() - lowestOpen > kMostFoldersHeldOpen)
                setLevelAside (levels[lowestOpen++]);
            continue;
        }

        // This folder is done: it goes from the one that holds it, which is opened again first
        // when it was closed on the way down.
        if (levels.size() == 1)
        {
            closeLevel (level);
            return level.emptied;
        }
        auto& parent = levels[levels.size() - 2];
        if (parent.descriptor < 0)
        {
            if (! reopenParent (level, parent))
            {
                for (auto& held : levels)
                    closeLevel (held);
                return false;
            }
            lowestOpen = levels.size() - 2;
        }
        closeLevel (level);
        parent.emptied = level.emptied && ::unlinkat (parent.descriptor, level.nameInParent.c_str(), AT_REMOVEDIR) == 0
                         && parent.emptied;
        levels.pop_back();
    }
}
} // namespace

bool deleteTree (const juce::File& place)
{
    if (place == juce::File())
        return false;
    const auto path = place.getFullPathName().toStdString();
    struct stat info {};
    if (::lstat (path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (! S_ISDIR (info.st_mode))
        return ::unlink (path.c_str()) == 0;

    const int folder = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return folder >= 0 && emptyFolder (folder) && ::rmdir (path.c_str()) == 0;
}
