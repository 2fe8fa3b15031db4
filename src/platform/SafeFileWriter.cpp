#include "platform/SafeFileWriter.h"

#include "platform/FolderListing.h"
#include "platform/XmlReader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kTemporaryNameAttempts = 16;
constexpr int kRandomHexDigits = 8;

// Keeps the temporary name within the usual 255-byte limit for any target name
// (60 characters are at most 240 bytes of UTF-8).
constexpr int kMaximumNameCharactersKept = 60;
const char* const kTemporarySuffix = ".tmp";

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return false;
        }

        data += written;
        size -= (size_t) written;
    }

    return true;
}

/** Syncs a folder, so a rename inside it survives a power loss. */
bool syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return false;

    const bool synced = ::fsync (fd) == 0;
    ::close (fd);
    return synced;
}

juce::String makeTemporaryName (const juce::String& targetName)
{
    auto& random = juce::Random::getSystemRandom();
    return "." + targetName.substring (0, kMaximumNameCharactersKept) + "."
         + juce::String::toHexString (random.nextInt()).paddedLeft ('0', kRandomHexDigits) + kTemporarySuffix;
}

/** Creates a new temporary file beside the target; -1 when none could be created. */
int createTemporaryFile (const juce::File& target, juce::File& temporary)
{
    // A target that exists passes its permissions on; a new one gets the usual ones.
    struct stat status {};
    const mode_t mode = ::stat (target.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & 07777) : 0666;

    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
    {
        temporary = target.getSiblingFile (makeTemporaryName (target.getFileName()));
        const int fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);

        if (fd >= 0 || errno != EEXIST)
            return fd;
    }

    return -1;
}
} // namespace

bool replaceFileSafely (const juce::File& file, const void* data, size_t size)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto folder = file.getParentDirectory();

    if (! folder.createDirectory().wasOk())
        return false;

    juce::File temporary;
    const int fd = createTemporaryFile (file, temporary);

    if (fd < 0)
        return false;

    const bool written = writeAll (fd, static_cast<const char*> (data), size) && ::fsync (fd) == 0;
    const bool closed = ::close (fd) == 0;

    if (! written || ! closed
        || ::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return false;
    }

    // The new content is in place; a failed folder sync only means the rename
    // might not survive a power loss, which the caller cannot mend.
    if (! syncFolder (folder))
        juce::Logger::writeToLog ("Could not sync the folder of " + file.getFullPathName());

    return true;
}

bool writeXmlFileSafely (const juce::XmlElement& root, const juce::File& file,
                         const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream text;
    root.writeTo (text, format);
    return replaceFileSafely (file, text.getData(), text.getDataSize());
}

bool copyFileSafely (const juce::File& source, const juce::File& destination, juce::int64 maxBytes)
{
    juce::MemoryBlock contents;
    juce::String error;

    if (! readRegularFile (source, maxBytes, contents, error))
    {
        juce::Logger::writeToLog ("Could not copy: " + error);
        return false;
    }

    return replaceFileSafely (destination, contents.getData(), contents.getSize());
}

bool renameWithoutReplacing (const juce::File& source, const juce::File& target, RenameSync sync)
{
    const auto from = source.getFullPathName().toStdString();
    const auto to = target.getFullPathName().toStdString();
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    {
        // A file system that cannot refuse the replacement itself: nothing must stand there now.
        if (errno != EINVAL || target.exists() || target.isSymbolicLink()
            || ::rename (from.c_str(), to.c_str()) != 0)
            return false;
    }

    if (sync == RenameSync::later)
        return true;
    syncFolder (target.getParentDirectory());
    if (source.getParentDirectory() != target.getParentDirectory())
        syncFolder (source.getParentDirectory());
    return true;
}

bool syncFileSystemOf (const juce::File& place)
{
    const int fd = ::open (place.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs (fd) == 0;
    ::close (fd);
    return synced;
}

bool isSafeWriteTemporaryName (const juce::String& fileName)
{
    if (! fileName.startsWithChar ('.') || ! fileName.endsWith (kTemporarySuffix))
        return false;

    const auto stem = fileName.dropLastCharacters ((int) std::strlen (kTemporarySuffix));
    const auto hex = stem.fromLastOccurrenceOf (".", false, false);

    return stem.lastIndexOfChar ('.') > 0 && hex.length() == kRandomHexDigits
        && hex.containsOnly ("0123456789abcdef");
}

namespace
{
/** The files of `folder` (not in its subfolders) whose names have the temporary files' shape.
    A name that is not UTF-8 never has it: the writer makes its names from a file's text. */
juce::Array<juce::File> findTemporaryFiles (const juce::File& folder)
{
    juce::Array<juce::File> found;
    const DiskPath path (folder);
    for (const auto& entry : listFolder (path).entries)
        if (entry.isUtf8() && findKindFollowingLink (path, entry) == EntryKind::file
            && isSafeWriteTemporaryName (entry.getText()))
            found.add (entry.locateIn (folder));
    return found;
}
} // namespace

int removeTemporaryFilesOf (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return 0;

    // The name the writer keeps of the target, with the dot before its random digits.
    const auto stem = "." + target.getFileName().substring (0, kMaximumNameCharactersKept) + ".";
    int removed = 0;
    for (const auto& file : findTemporaryFiles (folder))
    {
        const auto name = file.getFileName();
        if (name.startsWith (stem) && name.length() == stem.length() + kRandomHexDigits + (int) std::strlen (kTemporarySuffix)
            && file.deleteFile())
            ++removed;
    }
    return removed;
}

int removeStaleTemporaryFiles (const juce::File& folder, juce::RelativeTime minimumAge)
{
    if (! folder.isDirectory())
        return 0;

    const auto cutoff = juce::Time::getCurrentTime() - minimumAge;
    int removed = 0;

    for (const auto& file : findTemporaryFiles (folder))
        if (file.getLastModificationTime() < cutoff && file.deleteFile())
            ++removed;

    return removed;
}
