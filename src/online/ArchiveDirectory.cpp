/*
 * Reads a ZIP archive's central directory without unpacking anything. read() loads the file's
 * tail, finds the end record, loads the directory it points to and walks the entry headers.
 * readEntry copies each entry's fields and raw name bytes into an ArchiveDirectoryEntry, whose
 * methods then judge them.
 */
#include "online/ArchiveDirectory.h"

#include <algorithm>

namespace
{
constexpr std::string_view kEndRecordSignature { "PK\x05\x06", 4 };
constexpr std::string_view kDirectoryEntrySignature { "PK\x01\x02", 4 };
// The end record's fixed part; a comment of up to 0xffff bytes may follow it at the end of the
// file.
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kLongestCommentBytes = 0xffff;
constexpr size_t kDirectoryEntryBytes = 46;

constexpr juce::uint32 kEncryptedFlag = 1u << 0;
constexpr juce::uint32 kUtf8NameFlag = 1u << 11;

// The "version made by" host systems whose paths separate folders with "\": MS-DOS (which
// Windows archivers write too), Windows NTFS and VFAT.
constexpr juce::uint8 kWindowsHosts[] = { 0, 10, 14 };

// The Unix file type, in the upper half of the external attributes.
constexpr juce::uint32 kUnixTypeMask = 0170000;
constexpr juce::uint32 kUnixFifo = 0010000;
constexpr juce::uint32 kUnixCharacterDevice = 0020000;
constexpr juce::uint32 kUnixBlockDevice = 0060000;
constexpr juce::uint32 kUnixLink = 0120000;
constexpr juce::uint32 kUnixSocket = 0140000;

// Assembles `width` bytes from `at`, least significant first, shifting in from the last byte: 34
// 12 with width 2 gives 0x1234. It checks no bounds; callers first make sure the bytes are there.
juce::uint32 readLittleEndian (const std::string& bytes, size_t at, int width)
{
    juce::uint32 value = 0;

    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | (juce::uint8) bytes[at + (size_t) i];

    return value;
}

bool readBytesAt (juce::FileInputStream& in, juce::int64 position, size_t count, std::string& bytes)
{
    bytes.assign (count, '\0');
    // False when the seek fails or fewer than `count` bytes arrive, so callers treat a short file
    // as unreadable.
    return in.setPosition (position) && in.read (bytes.data(), (int) count) == (int) count;
}

bool isWindowsHost (juce::uint8 host)
{
    return std::find (std::begin (kWindowsHosts), std::end (kWindowsHosts), host) != std::end (kWindowsHosts);
}

/** One central-directory entry starting at `position`, whose fixed part and name lie within `directory`. */
ArchiveDirectoryEntry readEntry (const std::string& directory, size_t position)
{
    ArchiveDirectoryEntry entry;
    // The host system is the high byte of the "version made by" field at offset 4.
    const auto host = (juce::uint8) directory[position + 5];
    entry.flags = (juce::uint16) readLittleEndian (directory, position + 8, 2);
    entry.method = (juce::uint16) readLittleEndian (directory, position + 10, 2);
    entry.crc = readLittleEndian (directory, position + 16, 4);
    entry.uncompressedSize = (juce::int64) readLittleEndian (directory, position + 24, 4);
    entry.externalAttributes = readLittleEndian (directory, position + 38, 4);

    const auto nameBytes = readLittleEndian (directory, position + 28, 2);
    // The name follows the 46-byte fixed part directly; the caller has checked that it fits.
    entry.name.bytes = directory.substr (position + kDirectoryEntryBytes, nameBytes);
    entry.name.flaggedUtf8 = (entry.flags & kUtf8NameFlag) != 0;
    entry.name.madeOnWindows = isWindowsHost (host);
    return entry;
}
} // namespace

bool ArchiveDirectoryEntry::isEncrypted() const
{
    return (flags & kEncryptedFlag) != 0;
}

bool ArchiveDirectoryEntry::hasSupportedMethod() const
{
    return method == kStored || method == kDeflated;
}

juce::String ArchiveDirectoryEntry::getMethodName() const
{
    switch (method)
    {
        case kStored:   return "stored";
        case 1:         return "Shrink";
        case 2:
        case 3:
        case 4:
        case 5:         return "Reduce";
        case 6:         return "Implode";
        case kDeflated: return "Deflate";
        case 9:         return "Deflate64";
        case 12:        return "bzip2";
        case 14:        return "LZMA";
        case 93:        return "Zstandard";
        case 95:        return "XZ";
        case 98:        return "PPMd";
        case 99:        return "AES";
        default:        break;
    }
    // Any other code, such as 7, reads as "method 7".
    return "method " + juce::String (method);
}

juce::String ArchiveDirectoryEntry::describeSpecialFileType() const
{
    // The Unix mode sits in the upper 16 bits: attributes 0xA1FF0000 give 0xA1FF, masked to 0xA000
    // (0120000 octal), "a link". An empty upper half masks to 0 and falls to the default case.
    switch ((externalAttributes >> 16) & kUnixTypeMask)
    {
        case kUnixLink:            return "a link";
        case kUnixCharacterDevice:
        case kUnixBlockDevice:     return "a device";
        case kUnixFifo:            return "a FIFO";
        case kUnixSocket:          return "a socket";
        default:                   break; // a plain file, a folder, or no Unix mode at all
    }
    return {};
}

std::optional<std::vector<ArchiveDirectoryEntry>> ArchiveDirectory::read (const juce::File& archive)
{
    juce::FileInputStream in (archive);

    if (! in.openedOk())
        return std::nullopt;

    // The end record sits within the last 22 bytes plus the longest comment.
    const auto total = in.getTotalLength();
    // A file shorter than 65,557 bytes is read whole.
    const auto tailBytes = (size_t) juce::jmin (total, (juce::int64) (kEndRecordBytes + kLongestCommentBytes));
    std::string tail;

    if (! readBytesAt (in, total - (juce::int64) tailBytes, tailBytes, tail))
        return std::nullopt;

    const auto end = tail.rfind (kEndRecordSignature);

    // The fixed 22 bytes must all lie in the tail before any field is read from them.
    if (end == std::string::npos || end + kEndRecordBytes > tail.size())
        return std::nullopt;

    // Entry count at offset 10, directory size at 12 and directory start at 16 of the end record.
    const auto count = readLittleEndian (tail, end + 10, 2);
    const auto directoryBytes = readLittleEndian (tail, end + 12, 4);
    const auto directoryStart = (juce::int64) readLittleEndian (tail, end + 16, 4);
    std::string directory;

    // The directory must lie wholly within the file; its start and size both come from the end
    // record.
    if (directoryStart + directoryBytes > total || ! readBytesAt (in, directoryStart, directoryBytes, directory))
        return std::nullopt;

    std::vector<ArchiveDirectoryEntry> entries;
    size_t position = 0;

    for (juce::uint32 i = 0; i < count; ++i)
    {
        // Each entry's fixed part must fit in the directory and open with the entry signature
        // before its lengths are read.
        if (position + kDirectoryEntryBytes > directory.size()
            || directory.compare (position, kDirectoryEntrySignature.size(), kDirectoryEntrySignature) != 0)
            return std::nullopt;

        const auto nameBytes = readLittleEndian (directory, position + 28, 2);
        const auto extraBytes = readLittleEndian (directory, position + 30, 2);
        const auto commentBytes = readLittleEndian (directory, position + 32, 2);

        // Only the name is read, so only it must fit. The advance below skips the extra field and
        // comment, and an advance past the end fails the next entry's check.
        if (position + kDirectoryEntryBytes + nameBytes > directory.size())
            return std::nullopt;

        entries.push_back (readEntry (directory, position));
        position += kDirectoryEntryBytes + nameBytes + extraBytes + commentBytes;
    }

    // A count of zero gives an empty list, not nullopt.
    return entries;
}
