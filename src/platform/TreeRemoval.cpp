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
/** Empties the folder open as `folder`, which this takes over and closes. */
bool emptyFolder (int folder)
{
    DIR* listing = ::fdopendir (folder);
    if (listing == nullptr)
    {
        ::close (folder);
        return false;
    }

    // Read whole first: removing entries while the listing is read may skip some.
    const auto entries = readFolderEntries (listing);

    bool emptied = true;
    const int at = ::dirfd (listing);
    for (const auto& [name, isFolder] : entries)
    {
        if (isFolder)
        {
            const int inner = ::openat (at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            emptied = inner >= 0 && emptyFolder (inner) && ::unlinkat (at, name.c_str(), AT_REMOVEDIR) == 0 && emptied;
        }
        else
        {
            emptied = ::unlinkat (at, name.c_str(), 0) == 0 && emptied;
        }
    }
    ::closedir (listing);
    return emptied;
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
