#include "online/packs/ArchiveDirectory.h"

#include <algorithm>

namespace
{
constexpr std::string_view kEndRecordSignature { "PK\x05\x06", 4 };
constexpr std::string_view kDirectoryEntrySignature { "PK\x01\x02", 4 };
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kLongestCommentBytes = 0xffff;
constexpr size_t kDirectoryEntryBytes = 46;
constexpr size_t kExtraFieldHeaderBytes = 4;

// A field of the plain layout filled with ones: its true value lies in a ZIP64 record or field.
constexpr juce::uint32 kZip64Count = 0xffff;
constexpr juce::uint32 kZip64Value = 0xffffffff;

constexpr juce::uint32 kUnicodePathFieldId = 0x7075;

constexpr juce::uint32 kEncryptedFlag = 1u << 0;
constexpr juce::uint32 kUtf8NameFlag = 1u << 11;

// The "version made by" host systems of MS-DOS and Windows, whose paths separate folders with "\"
// and whose archivers write names without the UTF-8 flag in the OEM code page: MS-DOS (which
// Windows archivers write too), NTFS (10 as the format numbers it, 11 as Info-ZIP and 7-Zip do)
// and VFAT.
constexpr juce::uint8 kWindowsHosts[] = { 0, 10, 11, 14 };

// The Unix file type, in the upper half of the external attributes.
constexpr juce::uint32 kUnixTypeMask = 0170000;
constexpr juce::uint32 kUnixCharacterDevice = 0020000;
constexpr juce::uint32 kUnixFolder = 0040000;
constexpr juce::uint32 kUnixBlockDevice = 0060000;
constexpr juce::uint32 kUnixLink = 0120000;
constexpr juce::uint32 kUnixSocket = 0140000;
// The MS-DOS attributes, in the lowest byte.
constexpr juce::uint32 kMsDosFolder = 0x10;

juce::String describeUnreadableDirectory()
{
    return "the archive's directory cannot be read";
}

juce::uint32 readLittleEndian (const std::string& bytes, size_t at, int width)
{
    juce::uint32 value = 0;

    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | (juce::uint8) bytes[at + (size_t) i];

    return value;
}

bool readBytesAt (juce::InputStream& in, juce::int64 position, size_t count, std::string& bytes)
{
    bytes.assign (count, '\0');
    return in.setPosition (position) && in.read (bytes.data(), (int) count) == (int) count;
}

bool isWindowsHost (juce::uint8 host)
{
    return std::find (std::begin (kWindowsHosts), std::end (kWindowsHosts), host) != std::end (kWindowsHosts);
}

/** The data of the extra field `id` among those from `start` to `end` within `directory`; empty
    when there is none, or when the fields do not fit. */
std::string findExtraField (const std::string& directory, size_t start, size_t end, juce::uint32 id)
{
    end = std::min (end, directory.size());
    for (auto at = start; at + kExtraFieldHeaderBytes <= end;)
    {
        const auto fieldId = readLittleEndian (directory, at, 2);
        const auto fieldBytes = readLittleEndian (directory, at + 2, 2);
        if (at + kExtraFieldHeaderBytes + fieldBytes > end)
            break;
        if (fieldId == id)
            return directory.substr (at + kExtraFieldHeaderBytes, fieldBytes);
        at += kExtraFieldHeaderBytes + fieldBytes;
    }
    return {};
}

/** Whether the entry at `position` keeps a size, its disk or its offset in a ZIP64 field. */
bool entryNeedsZip64 (const std::string& directory, size_t position)
{
    return readLittleEndian (directory, position + 20, 4) == kZip64Value
           || readLittleEndian (directory, position + 24, 4) == kZip64Value
           || readLittleEndian (directory, position + 34, 2) == kZip64Count
           || readLittleEndian (directory, position + 42, 4) == kZip64Value;
}

/** One central-directory entry starting at `position`, whose fixed part and name lie within `directory`. */
ArchiveDirectoryEntry readEntry (const std::string& directory, size_t position)
{
    ArchiveDirectoryEntry entry;
    const auto host = (juce::uint8) directory[position + 5];
    entry.flags = (juce::uint16) readLittleEndian (directory, position + 8, 2);
    entry.method = (juce::uint16) readLittleEndian (directory, position + 10, 2);
    entry.crc = readLittleEndian (directory, position + 16, 4);
    entry.uncompressedSize = (juce::int64) readLittleEndian (directory, position + 24, 4);
    entry.externalAttributes = readLittleEndian (directory, position + 38, 4);

    const auto nameBytes = readLittleEndian (directory, position + 28, 2);
    const auto extraStart = position + kDirectoryEntryBytes + nameBytes;
    entry.name.bytes = directory.substr (position + kDirectoryEntryBytes, nameBytes);
    entry.name.flaggedUtf8 = (entry.flags & kUtf8NameFlag) != 0;
    entry.name.madeOnWindows = isWindowsHost (host);
    entry.name.unicodePathField = findExtraField (
        directory, extraStart, extraStart + readLittleEndian (directory, position + 30, 2), kUnicodePathFieldId);
    return entry;
}

bool hasSignatureAt (juce::InputStream& in, juce::int64 position, std::string_view signature)
{
    std::string bytes;
    return position >= 0 && readBytesAt (in, position, signature.size(), bytes) && bytes == signature;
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
    return "method " + juce::String (method);
}

juce::String ArchiveDirectoryEntry::describeSpecialFileType() const
{
    switch ((externalAttributes >> 16) & kUnixTypeMask)
    {
        case kUnixLink:            return "a link";
        case kUnixCharacterDevice:
        case kUnixBlockDevice:     return "a device";
        case kUnixSocket:          return "a socket";
        default:                   break; // a plain file, a folder, a FIFO, or no Unix mode at all
    }
    return {};
}

std::optional<std::string> ArchiveDirectoryEntry::decodeName() const
{
    auto decoded = decodeArchiveEntryName (name);
    if (! decoded.has_value() || decoded->empty() || decoded->back() == '/')
        return decoded;

    const auto unixType = (externalAttributes >> 16) & kUnixTypeMask;
    if (unixType != 0 ? unixType == kUnixFolder : (externalAttributes & kMsDosFolder) != 0)
        decoded->push_back ('/');
    return decoded;
}

ArchiveDirectory::Reading ArchiveDirectory::read (const juce::File& archive)
{
    juce::FileInputStream in (archive);
    if (! in.openedOk())
        return { {}, describeUnreadableDirectory() };
    return read (in);
}

ArchiveDirectory::Reading ArchiveDirectory::read (juce::InputStream& in)
{
    const Reading unreadable { {}, describeUnreadableDirectory() };
    const Reading usesZip64 { {}, "the archive uses ZIP64" };

    // The end record sits within the last 22 bytes plus the longest comment.
    const auto total = in.getTotalLength();
    if (total < 0)
        return unreadable;
    const auto tailBytes = (size_t) juce::jmin (total, (juce::int64) (kEndRecordBytes + kLongestCommentBytes));
    std::string tail;

    if (! readBytesAt (in, total - (juce::int64) tailBytes, tailBytes, tail))
        return unreadable;

    const auto end = tail.rfind (kEndRecordSignature);

    if (end == std::string::npos)
        return { {}, "the file holds no ZIP archive", false };
    if (end + kEndRecordBytes > tail.size())
        return unreadable;

    const auto count = readLittleEndian (tail, end + 10, 2);
    const auto directoryBytes = readLittleEndian (tail, end + 12, 4);
    const auto directoryStart = (juce::int64) readLittleEndian (tail, end + 16, 4);

    if (count == kZip64Count || directoryBytes == kZip64Value || directoryStart == (juce::int64) kZip64Value)
        return usesZip64;

    // The directory lies where the end record says, or, when bytes were put before the archive
    // and its offsets not moved by as many, that many bytes further on: right before the end
    // record still.
    if (count > 0 && ! hasSignatureAt (in, directoryStart, kDirectoryEntrySignature))
    {
        const auto endPosition = total - (juce::int64) (tail.size() - end);
        const auto actualStart = endPosition - (juce::int64) directoryBytes;
        if (actualStart > directoryStart && hasSignatureAt (in, actualStart, kDirectoryEntrySignature))
            return { {}, "the file has " + juce::String (actualStart - directoryStart) + " bytes before the archive" };
        return unreadable;
    }

    std::string directory;

    if (directoryStart + directoryBytes > total || ! readBytesAt (in, directoryStart, directoryBytes, directory))
        return unreadable;

    Reading reading;
    size_t position = 0;

    for (juce::uint32 i = 0; i < count; ++i)
    {
        if (position + kDirectoryEntryBytes > directory.size()
            || directory.compare (position, kDirectoryEntrySignature.size(), kDirectoryEntrySignature) != 0)
            return unreadable;

        const auto nameBytes = readLittleEndian (directory, position + 28, 2);
        const auto extraBytes = readLittleEndian (directory, position + 30, 2);
        const auto commentBytes = readLittleEndian (directory, position + 32, 2);

        if (position + kDirectoryEntryBytes + nameBytes > directory.size())
            return unreadable;
        if (entryNeedsZip64 (directory, position))
            return usesZip64;

        reading.entries.push_back (readEntry (directory, position));
        position += kDirectoryEntryBytes + nameBytes + extraBytes + commentBytes;
    }

    // A writer puts "/" before all its names or before none, and may store a folder entry
    // otherwise than the names under it.
    ArchiveWriterHabits writerHabits;
    for (const auto& entry : reading.entries)
        writerHabits.consider (entry.name);
    for (auto& entry : reading.entries)
        writerHabits.applyTo (entry.name);

    return reading;
}
