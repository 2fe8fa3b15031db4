#include "platform/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>

std::vector<FolderEntry> readFolderEntries (DIR* listing)
{
    std::vector<FolderEntry> entries;
    while (const auto* entry = ::readdir (listing))
    {
        const std::string name (entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN)
        {
            struct stat info {};
            isFolder = ::fstatat (::dirfd (listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR (info.st_mode);
        }
        entries.push_back ({ name, isFolder });
    }
    return entries;
}
