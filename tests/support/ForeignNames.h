#pragma once

#include "platform/FolderListing.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/*  Names that are not UTF-8, as disks that met other systems hold them, and the
    means to make and look at files under them by their bytes: no juce::File can
    name them.
*/
struct ForeignName
{
    const char* what;
    std::string bytes;
    /** How the program shows the name (readAsText: code page 850), as UTF-8. */
    std::string shownAs;
};

/** Code page 850's "Ç" unpacked raw (the byte 0x80 alone), Latin-1's "é", a lead byte cut off at
    the end, and an overlong form of "/". */
const std::vector<ForeignName>& getForeignNames();

/** Makes the file `name` (bytes) holding `contents` in `folder`; false when it cannot. */
bool makeFileNamed (const DiskPath& folder, const std::string& name, const std::string& contents);

/** Makes the folder `name` (bytes) in `folder`; false when it cannot. */
bool makeFolderNamed (const DiskPath& folder, const std::string& name);

/** What the file at `path` holds; none when it cannot be read. */
std::optional<std::string> readFileAt (const DiskPath& path);

/** Every entry below `folder` by the bytes of its path below it: a file with its contents, a
    folder as "(folder)", anything else as "(other)"; a folder that cannot be read as
    "(unreadable)". No link is followed. */
std::map<std::string, std::string> snapshotTree (const DiskPath& folder);

/** Binds the calling thread to file permissions while it lives, the superuser's too: the
    capabilities that override them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) leave the
    thread's effective set and come back afterwards. For tests of a folder that may not be read
    (mode 000), which binds a plain user already. */
class ScopedPermissionsBindThisThread
{
public:
    ScopedPermissionsBindThisThread();
    ~ScopedPermissionsBindThisThread();

    ScopedPermissionsBindThisThread (const ScopedPermissionsBindThisThread&) = delete;
    ScopedPermissionsBindThisThread& operator= (const ScopedPermissionsBindThisThread&) = delete;

    /** Whether permissions now bind the thread (a test that needs it fails without). */
    bool isBinding() const { return binding; }

private:
    bool restore = false;
    bool binding = false;
    unsigned int savedEffective[2] {};
};
