#pragma once

#include <dirent.h>
#include <string>
#include <vector>

/** One entry of a folder's listing. */
struct FolderEntry
{
    std::string name;
    /** A folder itself: a link never is, whatever it leads to. */
    bool isFolder = false;
};

/** Reads `listing` whole (its entries but "." and ".."), each with whether it is a folder, taken
    from the listing where the file system says and else from the entry itself, never following a
    link. Read whole first, so that entries may be removed while they are worked through. */
std::vector<FolderEntry> readFolderEntries (DIR* listing);
