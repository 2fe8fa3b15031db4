/*
 * Makes and inspects files by the raw bytes of their names through POSIX calls, so names that are
 * not UTF-8 can be created, read and listed. snapshotTree walks a folder recursively into a map
 * from relative path to contents or a marker. ScopedPermissionsBindThisThread drops the calling
 * thread's permission-overriding capabilities for its lifetime, then uses a throwaway unreadable
 * folder to check whether permissions now apply.
 */
#include "support/ForeignNames.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

const std::vector<ForeignName>& getForeignNames()
{
    // Built once on the first call; each entry gives a description, the name's bytes and how the
    // program shows it.
    static const std::vector<ForeignName> names {
        { "code page 850's \"Ç\" unpacked raw", "\x80" "cole.syn", "\xc3\x87" "cole.syn" },
        { "Latin-1's \"é\"", "Caf\xe9.syn", "Caf\xc3\x9a.syn" },
        { "a lead byte cut off at the end", "Notes \xc3", "Notes \xe2\x94\x9c" },
        { "an overlong \"/\"", "a\xc0\xaf" "b.syn", "a\xe2\x94\x94\xc2\xbb" "b.syn" },
    };
    return names;
}

bool makeFileNamed (const DiskPath& folder, const std::string& name, const std::string& contents)
{
    const int fd = ::open (folder.getChild (name).getRawPath(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write (fd, contents.data(), contents.size()) == (ssize_t) contents.size();
    // Close is called even when the write fell short, and both must succeed.
    return ::close (fd) == 0 && written;
}

bool makeFolderNamed (const DiskPath& folder, const std::string& name)
{
    // A folder that already exists counts as made.
    return ::mkdir (folder.getChild (name).getRawPath(), 0755) == 0 || errno == EEXIST;
}

std::optional<std::string> readFileAt (const DiskPath& path)
{
    // O_NOFOLLOW makes open fail on a symbolic link, so a link reads as unreadable instead of
    // being followed.
    const int fd = ::open (path.getRawPath(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string contents;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read (fd, buffer, sizeof (buffer))) > 0)
        contents.append (buffer, (size_t) got);
    ::close (fd);
    // The loop stops at 0 on end of file or at -1 on a read error; only the first gives contents.
    return got == 0 ? std::optional<std::string> (contents) : std::nullopt;
}

namespace
{
void snapshotInto (const DiskPath& folder, const std::string& below, std::map<std::string, std::string>& snapshot)
{
    const auto listing = listFolder (folder);
    if (! listing.isWhole)
        snapshot[below.empty() ? "." : below] = "(unreadable)";
    for (const auto& entry : listing.entries)
    {
        const auto path = below.empty() ? entry.name : below + "/" + entry.name;
        if (entry.isFolder())
        {
            snapshot[path] = "(folder)";
            snapshotInto (folder.getChild (entry.name), path, snapshot);
        }
        else if (entry.kind == EntryKind::file)
        {
            snapshot[path] = readFileAt (folder.getChild (entry.name)).value_or ("(unreadable)");
        }
        else
        {
            snapshot[path] = "(other)";
        }
    }
}

// All three are below 32, so each one's bit sits in data[0]; CAP_DAC_OVERRIDE is 1, so it clears
// bit 1 there.
constexpr int kOverridingCapabilities[] = { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER };
} // namespace

std::map<std::string, std::string> snapshotTree (const DiskPath& folder)
{
    std::map<std::string, std::string> snapshot;
    snapshotInto (folder, {}, snapshot);
    return snapshot;
}

ScopedPermissionsBindThisThread::ScopedPermissionsBindThisThread()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    // Version 3 of the header takes two data words, covering capabilities 0 to 31 and 32 to 63.
    __user_cap_data_struct data[2] {};
    if (::syscall (SYS_capget, &header, data) != 0)
        return;
    // The effective sets are saved before clearing so the destructor can put back exactly these.
    savedEffective[0] = data[0].effective;
    savedEffective[1] = data[1].effective;
    for (const auto capability : kOverridingCapabilities)
        data[capability / 32].effective &= ~(1u << (capability % 32));
    // On Linux a thread's capabilities are its own: the other threads keep theirs.
    restore = ::syscall (SYS_capset, &header, data) == 0;

    // Whatever the capabilities did, only a folder that cannot be read shows that permissions bind.
    char folder[] = "/tmp/vornix-permissions-XXXXXX";
    if (::mkdtemp (folder) != nullptr)
    {
        ::chmod (folder, 0);
        const int fd = ::open (folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // With mode 0 the folder opens only for a thread whose capabilities still override
        // permissions, so a failed open means they bind.
        binding = fd < 0;
        if (fd >= 0)
            ::close (fd);
        ::chmod (folder, 0700);
        ::rmdir (folder);
    }
}

ScopedPermissionsBindThisThread::~ScopedPermissionsBindThisThread()
{
    // Nothing is put back when the capabilities were never changed.
    if (! restore)
        return;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (::syscall (SYS_capget, &header, data) != 0)
        return;
    data[0].effective = savedEffective[0];
    data[1].effective = savedEffective[1];
    ::syscall (SYS_capset, &header, data);
}
