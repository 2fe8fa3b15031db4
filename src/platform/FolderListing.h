#pragma once

#include <juce_core/juce_core.h>

#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

/*  Folder listings that take every name as the bytes the disk holds. A name
    that is not UTF-8 (code page 850 or Latin-1, from disks that met older
    systems) is common, and no juce::File can name it: its text would name
    another place, or none. So a listing gives each entry its bytes, its text
    only through the one checked conversion (readAsText), and a juce::File only
    for a name that is UTF-8; whatever must reach any entry goes by DiskPath,
    the bytes of its path. Nothing here follows a link inside a folder.
*/

/** A place on disk named by the bytes of its path. */
class DiskPath
{
public:
    DiskPath() = default;

    /** The place of a file the program named itself (its path is UTF-8 text). */
    explicit DiskPath (const juce::File& file);

    static DiskPath fromBytes (std::string bytes);

    /** The entry `name` (bytes, no "/") inside this folder. */
    DiskPath getChild (const std::string& name) const;

    const std::string& getBytes() const { return bytes; }
    const char* getRawPath() const { return bytes.c_str(); }
    bool isEmpty() const { return bytes.empty(); }

    /** Whether the whole path is UTF-8, so that a juce::File names this very place. */
    bool isUtf8() const;

    /** The path as text (readAsText): readable, but it names this place only when isUtf8. */
    juce::String getText() const;

    /** The last part of the path as text. */
    juce::String getNameText() const;

    /** The place as a juce::File; a null File when the path is not UTF-8. */
    juce::File toFile() const;

    /** Whether a file (or a link to one) stands here now. */
    bool existsAsFile() const;

    bool operator== (const DiskPath& other) const { return bytes == other.bytes; }
    bool operator!= (const DiskPath& other) const { return bytes != other.bytes; }

private:
    std::string bytes;
};

/** What an entry is, from the listing where the file system says and else from the entry itself:
    a link is a link, whatever it leads to. */
enum class EntryKind
{
    folder,
    file,
    link,
    other
};

/** One entry of a folder, named by the bytes the disk holds. */
struct FolderEntry
{
    std::string name;
    EntryKind kind = EntryKind::other;

    bool isFolder() const { return kind == EntryKind::folder; }
    bool isHidden() const { return ! name.empty() && name.front() == '.'; }

    /** Whether the name is UTF-8: only then may it become a juce::File. */
    bool isUtf8() const;

    /** The name as text through the checked conversion (readAsText). */
    juce::String getText() const;

    /** The entry inside `folder`; a null File when its name is not UTF-8. */
    juce::File locateIn (const juce::File& folder) const;
};

/** A folder's entries but "." and "..", read whole before any is worked on (so entries may be
    removed meanwhile), and whether reading succeeded to the end. */
struct FolderListing
{
    std::vector<FolderEntry> entries;
    /** False when the folder could not be opened (it is missing, no folder, or may not be read)
        or its reading failed part way; `entries` then holds what was read. */
    bool isWhole = false;

    /** Whether every name is UTF-8. */
    bool namesAreAllUtf8() const;
};

/** Lists the folder open as `listing`, read to its end. */
FolderListing readFolderEntries (DIR* listing);

/** Lists the folder at `folder` (a link there is followed; none inside it). */
FolderListing listFolder (const DiskPath& folder);
FolderListing listFolder (const juce::File& folder);

/** What a link among the entries leads to (a folder, a file, or other when it leads nowhere);
    the entry's own kind for anything else. */
EntryKind findKindFollowingLink (const DiskPath& folder, const FolderEntry& entry);

/** Everything below `folder`, depth first, a folder before what it holds, with the entry's
    status (lstat); no link is followed. The visitor answers whether to go on. Answers whether
    every folder met was read whole. */
bool visitTree (const DiskPath& folder,
                const std::function<bool (const DiskPath& place, const FolderEntry& entry, const struct stat& status)>& visit);
