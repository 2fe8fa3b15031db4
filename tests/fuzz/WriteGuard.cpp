/*
 * Guards a fuzz target against writes outside one folder by defining the C library's file-changing
 * calls in the process itself: each checks its path and then passes the call on to the next
 * definition of the same name, found with dlsym. A WriteGuard arms the check for its lifetime;
 * until then, and after it is destroyed, every call passes straight through. The allowed prefix,
 * its length and the armed flag are shared by every thread, and the constructor writes the prefix
 * before it sets the flag.
 */
#include "WriteGuard.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

namespace
{
// Room for the folder's path, its added slash and the terminating null.
constexpr size_t kMaximumFolderBytes = 4096;

std::atomic<bool> armed { false };
char allowedPrefix[kMaximumFolderBytes] {};
size_t allowedPrefixLength = 0;

// True only for ".." as a whole path step: "/a/../b" and ".." count, while "/a/..b" and "/a..b/c"
// do not.
bool hasParentStep (const char* path)
{
    for (const char* step = std::strstr (path, ".."); step != nullptr; step = std::strstr (step + 1, ".."))
        if ((step == path || step[-1] == '/') && (step[2] == '\0' || step[2] == '/'))
            return true;
    return false;
}

// The message goes out through ::write on descriptor 2 so that reporting the fault opens no file
// of its own.
void check (const char* path)
{
    if (armed.load() && ! WriteGuard::isAllowed (path))
    {
        static const char message[] = "WriteGuard: a write outside the install folders\n";
        [[maybe_unused]] const auto written = ::write (2, message, sizeof (message) - 1);
        __builtin_trap();
    }
}

// RTLD_NEXT skips this library's own definition, so the result is the function these wrappers
// stand in front of.
template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
}

// O_RDONLY is zero, so any of these bits means the file may be created, changed or emptied.
bool writes (int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// The mode argument is only passed with O_CREAT or O_TMPFILE; reading it without those flags would
// read an argument that is not there.
mode_t modeArgument (int flags, va_list& arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t) va_arg (arguments, int) : 0;
}
} // namespace

WriteGuard::WriteGuard (const juce::File& allowedFolder)
{
    // The trailing slash keeps a sibling such as "/tmp/ab" from matching the folder "/tmp/a".
    const auto prefix = allowedFolder.getFullPathName() + "/";
    const auto bytes = prefix.getNumBytesAsUTF8();

    // Traps when a second guard is armed while one already is, or when the prefix and its null
    // would not fit the buffer.
    if (armed.load() || bytes >= kMaximumFolderBytes)
        __builtin_trap();

    // The + 1 copies the terminating null with the prefix.
    std::memcpy (allowedPrefix, prefix.toRawUTF8(), bytes + 1);
    allowedPrefixLength = bytes;
    armed = true;
}

WriteGuard::~WriteGuard()
{
    armed = false;
}

// With the folder "/tmp/a" armed: "/tmp/a/x" passes, while "/tmp/a/" (nothing after the prefix),
// "/tmp/ab" and "/tmp/a/../b" are refused.
bool WriteGuard::isAllowed (const char* path)
{
    return path != nullptr && std::strncmp (path, allowedPrefix, allowedPrefixLength) == 0
           && path[allowedPrefixLength] != '\0' && ! hasParentStep (path);
}

// The C library's file calls, checked and passed on.
extern "C"
{
int open (const char* path, int flags, ...)
{
    va_list arguments;
    va_start (arguments, flags);
    const auto mode = modeArgument (flags, arguments);
    va_end (arguments);

    // Opens for reading only are never checked.
    if (writes (flags))
        check (path);

    // Looked up once, on the first call, and kept for every later call.
    static const auto real = next<int (*) (const char*, int, ...)> ("open");
    return real (path, flags, mode);
}

// Large-file builds of a library call the same function under this name.
int open64 (const char* path, int flags, ...) __attribute__ ((alias ("open")));

int creat (const char* path, mode_t mode)
{
    check (path);
    static const auto real = next<int (*) (const char*, mode_t)> ("creat");
    return real (path, mode);
}

int mkdir (const char* path, mode_t mode)
{
    check (path);
    static const auto real = next<int (*) (const char*, mode_t)> ("mkdir");
    return real (path, mode);
}

int rename (const char* from, const char* to)
{
    // Both ends are checked, because a rename removes one name and creates the other.
    check (from);
    check (to);
    static const auto real = next<int (*) (const char*, const char*)> ("rename");
    return real (from, to);
}

int remove (const char* path)
{
    check (path);
    static const auto real = next<int (*) (const char*)> ("remove");
    return real (path);
}

int unlink (const char* path)
{
    check (path);
    static const auto real = next<int (*) (const char*)> ("unlink");
    return real (path);
}

int rmdir (const char* path)
{
    check (path);
    static const auto real = next<int (*) (const char*)> ("rmdir");
    return real (path);
}

int symlink (const char* target, const char* path)
{
    // Only the new link's own name is checked; the target is just text stored in it.
    check (path);
    static const auto real = next<int (*) (const char*, const char*)> ("symlink");
    return real (target, path);
}

int link (const char* from, const char* to)
{
    // Only the new name is checked, since the existing file is left where it is.
    check (to);
    static const auto real = next<int (*) (const char*, const char*)> ("link");
    return real (from, to);
}
}
